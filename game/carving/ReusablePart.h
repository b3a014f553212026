#pragma once
// A component of a course element that play changes (a trench dug, a cap knocked off, a line registered).
// Course elements are pooled: the pool calls these on every such component of an element so that an element
// taken again reads like a fresh instance. A component of an element template that play changes must
// implement it, and play hides what it would destroy so that the reset can show it again (docs/course.md,
// "The pool contract").

class ReusablePart {
public:
    // Once, when the pool makes the element: create now whatever a later reset would otherwise have to create,
    // and note the built state a reset must restore.
    virtual void ReserveForReuse() {}
    // The element leaves the course for the pool (it is deactivated right after).
    virtual void OnReturnedToPool() {}
    // The element is taken again (still inactive): put back what a fresh instance has after it is built.
    virtual void ResetForReuse() = 0;
    // After every part of the element was reset: for what must act on other parts as they are once reset.
    virtual void AfterResetForReuse() {}

protected:
    ~ReusablePart() = default;
};
