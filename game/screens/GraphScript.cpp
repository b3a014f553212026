/*
 * Builds and animates a line chart from interface images. Values go into Curve, Update eases
 * DisplayCurve toward them, and PlotCurve turns the eased values into placed point and line
 * objects. Each plotting pass scales to the range of the values it is given, so the scale eases
 * along with the points. PlotCurve grows, repairs and trims ListPoints to match those values,
 * while ClearGraph empties it. A small delayed component feeds one point into the chart and then
 * removes itself.
 */
#include "game/screens/GraphScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace {

// An image element under `parent`, placed by its centre relative to the parent's centre.
engine::UiImage& AddImageElement(engine::Object& object, engine::Transform& parent,
                                 const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Transform& transform = object.GetTransform();
    if (transform.Parent() != &parent) transform.SetParent(&parent, false);
    transform.SetLocalScale(engine::Vector3(1.0f));
    engine::UiRect& rect = object.GetOrAddComponent<engine::UiRect>();
    // With both anchors at the parent's centre, the size delta is the element's full size and the
    // anchored position is its offset from that centre, as the plotting positions assume.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    engine::UiImage& image = object.GetOrAddComponent<engine::UiImage>();
    image.SetSprite(sprite);
    // The chart only shows: presses reach whatever lies behind it.
    image.SetRaycastTarget(false);
    return image;
}

void Place(engine::Object* object, const engine::Vector2& size, const engine::Vector2& position) {
    if (!object) return;
    if (engine::UiRect* rect = engine::UiRect::Of(*object)) {
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
}

// A point and its line go together at once, so no line is left drawn for the rest of the frame.
void DestroyPoint(GraphPointComponent* point) {
    if (!point) return;
    engine::World& world = point->GetWorld();
    world.Destroy(point->Line());
    world.Destroy(&point->GetObject());
}

void Tint(engine::Object* object, const engine::Color& color) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::UiImage>()) image->SetColor(color);
}

}  // namespace

// ---- GraphScript ----

engine::Vector2 GraphScript::FrameSize() const {
    const engine::UiRect* rect = m_CadreRect.Get();
    if (!rect) rect = engine::UiRect::Of(GetObject());
    if (!rect) return engine::Vector2(0.0f);
    const engine::Rect r = rect->GetRect();
    return {std::max(0.0f, r.Width), std::max(0.0f, r.Height)};
}

engine::Vector2 GraphScript::PlotOrigin() const { return -FrameSize() * 0.5f + engine::Vector2(OffsetX, OffsetY); }

engine::Vector2 GraphScript::PlotSize() const {
    // The margin comes off both sides: a 200 by 100 frame with offsets of 20 leaves a 160 by 60
    // area whose lower-left corner is (-80, -30).
    return glm::max(FrameSize() - 2.0f * engine::Vector2(OffsetX, OffsetY), engine::Vector2(0.0f));
}

engine::Vector2 GraphScript::PlotPosition(const engine::Vector2& Value, const engine::Vector2& Min,
                                          const engine::Vector2& Max) const {
    const engine::Vector2 size = PlotSize();
    const auto axis = [](float v, float lo, float hi, float length) {
        // A series with no spread on an axis would divide by zero, so it is put at the start of
        // that axis. Otherwise the scaling is linear: 5 in a range of 0 to 10 over a length of 160
        // gives 80.
        return hi == lo ? 0.0f : (v - lo) / (hi - lo) * length;
    };
    return PlotOrigin() + engine::Vector2(axis(Value.x, Min.x, Max.x, size.x), axis(Value.y, Min.y, Max.y, size.y));
}

void GraphScript::Init() {
    if (m_IsInit) return;
    m_IsInit = true;
    m_CadreRect = engine::UiRect::Of(GetObject());
    DrawAxes();
}

engine::Object& GraphScript::AxisPart(engine::Handle<engine::Object>& part, const char* name,
                                      const std::shared_ptr<engine::Sprite>& sprite) {
    engine::Object* object = part.Get();
    if (!object) {
        // A part the designers placed under the chart is reused.
        for (engine::Transform* child : GetTransform().Children()) {
            if (!child->GetObject().IsDestroyed() && child->GetObject().Name() == name) {
                object = &child->GetObject();
                break;
            }
        }
        if (!object) object = &GetWorld().CreateObject(name, &GetTransform());
        part = object;
    }
    AddImageElement(*object, GetTransform(), sprite);
    return *object;
}

void GraphScript::DrawAxes() {
    const engine::Vector2 frame = FrameSize();
    const engine::Vector2 origin = -frame * 0.5f;
    const float a = ArrowSize, w = AxisWidth;

    engine::Object& arrowX = AxisPart(m_ArrowX, "ArrowX", SpriteArrow);
    engine::Object& arrowY = AxisPart(m_ArrowY, "ArrowY", SpriteArrow);
    engine::Object& axisX = AxisPart(m_AxisX, "AxisX", SpriteLine);
    engine::Object& axisY = AxisPart(m_AxisY, "AxisY", SpriteLine);
    arrowX.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f});
    arrowY.GetTransform().SetLocalEulerAngles(engine::Vector3(0.0f));
    axisX.GetTransform().SetLocalEulerAngles(engine::Vector3(0.0f));
    axisY.GetTransform().SetLocalEulerAngles(engine::Vector3(0.0f));

    Place(&arrowX, {a, a}, origin + engine::Vector2(frame.x - a / 2.0f, a / 2.0f));
    Place(&arrowY, {a, a}, origin + engine::Vector2(a / 2.0f, frame.y - a / 2.0f));
    // A frame too small for its arrows gets axes of no length rather than negative sizes.
    const float lx = std::max(0.0f, frame.x - a - a / 2.0f + w / 2.0f);
    const float ly = std::max(0.0f, frame.y - a - a / 2.0f + w / 2.0f);
    // Each axis starts flush with the outer side of the other and ends where its arrow head
    // begins. For a frame 200 wide, an arrow of 20 and a thickness of 4, lx is 172 and the centre
    // lies 94 from the left edge, so the bar covers 8 to 180 and the head 180 to 200.
    Place(&axisX, {lx, w}, origin + engine::Vector2(lx / 2.0f + (a / 2.0f - w / 2.0f), a / 2.0f));
    Place(&axisY, {w, ly}, origin + engine::Vector2(a / 2.0f, ly / 2.0f + (a / 2.0f - w / 2.0f)));
    ChangeAxisColor(AxisColor);
}

void GraphScript::Refresh() {
    Init();
    DisplayCurve = Curve;
    // Drawn at once: nothing left over from an earlier easing moves it.
    std::fill(Velocitys.begin(), Velocitys.end(), engine::Vector2(0.0f));
    PlotCurve(DisplayCurve);
}

void GraphScript::ClearGraph() {
    for (auto it = ListPoints.rbegin(); it != ListPoints.rend(); ++it) {
        DestroyPoint(it->Get());
    }
    // Curve and DisplayCurve still hold their values, so the next PlotCurve over them creates new
    // objects with the chart's starting colours.
    ListPoints.clear();
}

void GraphScript::AddPoint(const engine::Vector2& NewPoint) {
    Init();
    Curve.push_back(NewPoint);
    DisplayCurve.push_back(DisplayCurve.empty() ? NewPoint : DisplayCurve.back());
    // Plotting here instead of waiting for Update means the point object exists on return; the
    // coloured overload relies on that to find it as the last entry of ListPoints.
    PlotCurve(DisplayCurve);
}

void GraphScript::AddPoint(const engine::Vector2& NewPoint, const engine::Color& PointColor,
                           const engine::Color& LineColor) {
    AddPoint(NewPoint);
    const int last = static_cast<int>(ListPoints.size()) - 1;
    ChangePointColor(last, PointColor);
    ChangeLineColor(last, LineColor);
}

// Recolours only the points that exist now. PointsColor is unchanged, so points made later,
// including one made again after being destroyed, start with that colour.
void GraphScript::ChangePointColor(const engine::Color& NewColor) {
    for (const auto& handle : ListPoints)
        if (GraphPointComponent* point = handle.Get()) point->ChangePointColor(NewColor);
}

void GraphScript::ChangeLineColor(const engine::Color& NewColor) {
    for (const auto& handle : ListPoints)
        if (GraphPointComponent* point = handle.Get()) point->ChangeLineColor(NewColor);
}

GraphPointComponent* GraphScript::PointAt(int ID) {
    Init();
    // The size is cast to int before the subtraction, so an empty list gives -1 and index 0 is
    // rejected; an unsigned size would wrap to a huge number.
    if (ID > static_cast<int>(ListPoints.size()) - 1) {
        engine::Log::Error("Invalid ID (> List.count)");
        return nullptr;
    }
    if (ID < 0) {
        engine::Log::Error("Invalid ID (< 0)");
        return nullptr;
    }
    return ListPoints[static_cast<size_t>(ID)].Get();
}

void GraphScript::ChangePointColor(int ID, const engine::Color& NewColor) {
    if (GraphPointComponent* point = PointAt(ID)) point->ChangePointColor(NewColor);
}

void GraphScript::ChangeLineColor(int ID, const engine::Color& NewColor) {
    if (GraphPointComponent* point = PointAt(ID)) point->ChangeLineColor(NewColor);
}

void GraphScript::ChangeAxisColor(const engine::Color& NewColor) {
    Tint(m_ArrowX.Get(), NewColor);
    Tint(m_ArrowY.Get(), NewColor);
    Tint(m_AxisX.Get(), NewColor);
    Tint(m_AxisY.Get(), NewColor);
}

// Brings Curve, DisplayCurve and Velocitys to one length before they are indexed together, because
// users may change Curve directly. Values appended that way are drawn in place, while those from
// AddPoint start at their predecessor.
void GraphScript::Update() {
    while (DisplayCurve.size() < Curve.size()) DisplayCurve.push_back(Curve[DisplayCurve.size()]);
    if (DisplayCurve.size() > Curve.size()) DisplayCurve.resize(Curve.size());
    // A new point takes over the last velocity, just as AddPoint gives it the last drawn position,
    // so it sets off in step with its predecessor.
    while (Velocitys.size() < DisplayCurve.size())
        Velocitys.push_back(Velocitys.empty() ? engine::Vector2(0.0f) : Velocitys.back());
    if (Velocitys.size() > DisplayCurve.size()) Velocitys.resize(DisplayCurve.size());

    const float dt = engine::Time::DeltaTime();
    for (size_t i = 0; i < DisplayCurve.size(); ++i)
        DisplayCurve[i] = engine::Math::SmoothDamp(DisplayCurve[i], Curve[i], Velocitys[i], SmoothTime, dt);
    PlotCurve(DisplayCurve);
}

void GraphScript::PlotCurve(const std::vector<engine::Vector2>& Points) {
    engine::Vector2 mn(0.0f), mx(0.0f);
    if (!Points.empty()) {
        // Starting from the first value instead of zero keeps the range tight: a series from 50 to
        // 60 uses the full height.
        mn = mx = Points.front();
        for (const engine::Vector2& p : Points) {
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    }

    for (size_t i = 0; i < Points.size(); ++i) {
        // A point destroyed from outside is made again in its place.
        if (i >= ListPoints.size() || ListPoints[i].IsNone()) {
            engine::Object& object = GetWorld().CreateObject("Point", &GetTransform());
            GraphPointComponent& created = object.AddComponent<GraphPointComponent>();
            created.Init(*this);
            if (i < ListPoints.size())
                ListPoints[i] = &created;
            else
                ListPoints.push_back(&created);
        }
        GraphPointComponent& point = *ListPoints[i].Get();
        point.SetLineWidth(Width);
        point.SetPointSize(PointSize);
        // The point's own position must be set before the previous one, because SetPreviousPoint
        // measures the line from it.
        point.SetPoint(PlotPosition(Points[i], mn, mx));
        // The first point counts as its own predecessor, so its line has zero length.
        point.SetPreviousPoint(PlotPosition(Points[i == 0 ? 0 : i - 1], mn, mx));
    }

    // Surplus points leave from the back, so the others keep the index of their value.
    while (ListPoints.size() > Points.size()) {
        DestroyPoint(ListPoints.back().Get());
        ListPoints.pop_back();
    }
}

// ---- GraphPointComponent ----

void GraphPointComponent::Init(GraphScript& New_Graph) {
    m_Graph = &New_Graph;
    engine::Object& object = GetObject();
    engine::Transform& chart = New_Graph.GetTransform();
    object.SetName("Point");
    engine::UiImage& point = AddImageElement(object, chart, New_Graph.SpritePoint);
    object.GetTransform().SetAsFirstSibling();

    engine::Object& line = GetWorld().CreateObject("Line", &chart);
    engine::UiImage& lineImage = AddImageElement(line, chart, New_Graph.SpriteLine);
    // Placed first after its point was, the line comes before that point among the siblings and is
    // drawn behind it.
    line.GetTransform().SetAsFirstSibling();

    m_Line = &line;
    m_PointRect = engine::UiRect::Of(object);
    m_LineRect = engine::UiRect::Of(line);
    m_PointImage = &point;
    m_LineImage = &lineImage;
    point.SetColor(New_Graph.PointsColor);
    lineImage.SetColor(New_Graph.LinesColor);
}

void GraphPointComponent::SetPoint(const engine::Vector2& New_Position) {
    m_Position = New_Position;
    if (engine::UiRect* rect = m_PointRect.Get()) rect->SetAnchoredPosition(New_Position);
}

void GraphPointComponent::SetPreviousPoint(const engine::Vector2& New_NextPosition) {
    m_NextPosition = New_NextPosition;
    // The line is a bar centred midway between the two points and turned along their difference.
    // From (10, 10) to (40, 50) the length is 50, the angle about 53 degrees and the centre (25,
    // 30).
    const engine::Vector2 d = New_NextPosition - m_Position;
    const float length = glm::length(d);
    const float theta = std::atan2(d.y, d.x);
    engine::UiRect* rect = m_LineRect.Get();
    if (!rect) return;
    rect->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(theta)});
    rect->SetAnchoredPosition(m_Position + length / 2.0f * engine::Vector2(std::cos(theta), std::sin(theta)));
    rect->SetSizeDelta({length, rect->SizeDelta().y});
}

void GraphPointComponent::SetLineWidth(float New_Width) {
    // PlotCurve calls this on each pass, so an unchanged width is skipped. The stored width starts
    // at -1, which lets the first real width through.
    if (New_Width == m_Width) return;
    m_Width = New_Width;
    if (engine::UiRect* rect = m_LineRect.Get()) rect->SetSizeDelta({rect->SizeDelta().x, New_Width});
}

void GraphPointComponent::SetPointSize(float New_Size) {
    if (New_Size == m_PointSize) return;
    m_PointSize = New_Size;
    if (engine::UiRect* rect = m_PointRect.Get()) rect->SetSizeDelta({New_Size, New_Size});
}

void GraphPointComponent::ChangePointColor(const engine::Color& NewColor) {
    if (engine::UiImage* image = m_PointImage.Get()) image->SetColor(NewColor);
}

void GraphPointComponent::ChangeLineColor(const engine::Color& NewColor) {
    if (engine::UiImage* image = m_LineImage.Get()) image->SetColor(NewColor);
}

// Covers a point destroyed by something other than DestroyPoint, which would otherwise leave its
// line on the chart.
void GraphPointComponent::OnDestroy() {
    if (engine::Object* line = m_Line.Get()) GetWorld().Destroy(line);
}

// ---- AddGraphPointWithDelay ----

void AddGraphPointWithDelay::SetPoint(const engine::Vector2& NewPoint, const engine::Color& NewPointColor,
                                      const engine::Color& NewLineColor, float NewSmoothTime, float NewDelay) {
    Point = NewPoint;
    PointColor = NewPointColor;
    LineColor = NewLineColor;
    SmoothTime = NewSmoothTime;
    Delay = NewDelay;
    m_Armed = true;
}

void AddGraphPointWithDelay::Update() {
    // Time counts only once a point has been set; with a Delay of 0 the point goes in on the next
    // Update.
    if (!m_Armed) return;
    Temps += engine::Time::DeltaTime();
    if (Temps < Delay) return;
    // Disarmed before adding, so the point can't go in twice if another Update comes before the
    // component is gone.
    m_Armed = false;
    if (GraphScript* graph = GetComponent<GraphScript>()) {
        // This is the whole chart's smoothing time, so it also changes how existing points move,
        // and it stays in force afterwards.
        graph->SmoothTime = SmoothTime;
        graph->AddPoint(Point, PointColor, LineColor);
    }
    GetWorld().Destroy(this);
}
