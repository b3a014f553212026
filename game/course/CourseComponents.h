#pragma once
// Registers the course components with the content layer under their type names, and the load check of course
// content (CourseContentCheck.h).

void RegisterCourseComponents();
