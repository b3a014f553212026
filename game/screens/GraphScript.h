#pragma once
// A self-drawing line chart on an interface rectangle (the frame): one point image per value, a line image from
// each point to its predecessor, and two axes with arrow heads along the lower and left edges. It rescales to the
// range of its values, so the lowest value sits on the lower edge of the plotting area (the frame less the
// offsets) and the highest on the upper edge; a flat series lies on the lower edge. Every frame the drawn
// points ease toward `Curve`, so a point added with `AddPoint` grows out of its predecessor and slides into
// place, and the others follow as the range changes.
//
// Positions are local to the frame, whose centre is the origin. Point and line objects are made as children of
// the chart, each placed first, so later ones are drawn behind earlier ones.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <vector>

namespace engine {
class Object;
class Sprite;
}  // namespace engine

class GraphPointComponent;

class GraphScript final : public engine::Component {
public:
    // Designers set these: line thickness, point side, smoothing time of the point motion, the colours new points
    // and lines start with, the inner margins, the arrow heads' side, the axes' thickness and colour, and the
    // images of lines and axes, of points and of arrow heads.
    float Width = 4.0f;
    float PointSize = 16.0f;
    float SmoothTime = 0.5f;
    engine::Color PointsColor = engine::Color::White();
    engine::Color LinesColor = engine::Color::White();
    float OffsetX = 20.0f;
    float OffsetY = 20.0f;
    float ArrowSize = 20.0f;
    float AxisWidth = 4.0f;
    engine::Color AxisColor = engine::Color::White();
    std::shared_ptr<engine::Sprite> SpriteLine;
    std::shared_ptr<engine::Sprite> SpritePoint;
    std::shared_ptr<engine::Sprite> SpriteArrow;

    // The values to show, written by the chart's users.
    std::vector<engine::Vector2> Curve;
    // What is drawn, easing toward Curve, with one smoothing velocity per drawn point.
    std::vector<engine::Vector2> DisplayCurve;
    std::vector<engine::Vector2> Velocitys;
    // The point objects, index-aligned with what was last plotted.
    std::vector<engine::Handle<GraphPointComponent>> ListPoints;

    // Once only: takes the frame and draws the axes.
    void Init();
    // Draws Curve at once, without easing.
    void Refresh();
    // Destroys every point (and its line); the curves stay as they are.
    void ClearGraph();
    // Appends a value that grows out of the last drawn point (or appears in place when nothing is drawn).
    void AddPoint(const engine::Vector2& NewPoint);
    void AddPoint(const engine::Vector2& NewPoint, const engine::Color& PointColor, const engine::Color& LineColor);
    void ChangePointColor(const engine::Color& NewColor);
    void ChangeLineColor(const engine::Color& NewColor);
    // An index outside the points is an error (logged) and changes nothing.
    void ChangePointColor(int ID, const engine::Color& NewColor);
    void ChangeLineColor(int ID, const engine::Color& NewColor);
    void ChangeAxisColor(const engine::Color& NewColor);

    bool IsInit() const { return m_IsInit; }
    engine::UiRect* CadreRect() const { return m_CadreRect.Get(); }
    engine::Object* ArrowX() const { return m_ArrowX.Get(); }
    engine::Object* ArrowY() const { return m_ArrowY.Get(); }
    engine::Object* AxisX() const { return m_AxisX.Get(); }
    engine::Object* AxisY() const { return m_AxisY.Get(); }

    // The frame's size (zero without a rectangle), the plotting area's lower-left corner and its size (never
    // negative, so a frame smaller than its margins draws everything at one corner).
    engine::Vector2 FrameSize() const;
    engine::Vector2 PlotOrigin() const;
    engine::Vector2 PlotSize() const;
    // Where a value of this list is drawn.
    engine::Vector2 PlotPosition(const engine::Vector2& Value, const engine::Vector2& Min,
                                 const engine::Vector2& Max) const;

    template <class V>
    void Visit(V& v) {
        v.Field("Width", Width);
        v.Field("PointSize", PointSize);
        v.Field("SmoothTime", SmoothTime);
        v.Field("PointsColor", PointsColor);
        v.Field("LinesColor", LinesColor);
        v.Field("OffsetX", OffsetX);
        v.Field("OffsetY", OffsetY);
        v.Field("ArrowSize", ArrowSize);
        v.Field("AxisWidth", AxisWidth);
        v.Field("AxisColor", AxisColor);
        v.Field("SpriteLine", SpriteLine);
        v.Field("SpritePoint", SpritePoint);
        v.Field("SpriteArrow", SpriteArrow);
    }

protected:
    void Start() override { Init(); }
    void Update() override;

private:
    void PlotCurve(const std::vector<engine::Vector2>& Points);
    void DrawAxes();
    engine::Object& AxisPart(engine::Handle<engine::Object>& part, const char* name,
                             const std::shared_ptr<engine::Sprite>& sprite);
    GraphPointComponent* PointAt(int ID);

    bool m_IsInit = false;
    engine::Handle<engine::UiRect> m_CadreRect;
    engine::Handle<engine::Object> m_ArrowX;
    engine::Handle<engine::Object> m_ArrowY;
    engine::Handle<engine::Object> m_AxisX;
    engine::Handle<engine::Object> m_AxisY;
};

// One plotted point and the line from it to its predecessor. Destroying it destroys its line.
class GraphPointComponent final : public engine::Component {
public:
    // Names the object "Point", puts it first under the chart with the chart's point image, and makes its line,
    // also first under the chart.
    void Init(GraphScript& New_Graph);
    void SetPoint(const engine::Vector2& New_Position);
    // Turns, places and sizes the line so it runs from this point to New_NextPosition.
    void SetPreviousPoint(const engine::Vector2& New_NextPosition);
    void SetLineWidth(float New_Width);
    void SetPointSize(float New_Size);
    void ChangePointColor(const engine::Color& NewColor);
    void ChangeLineColor(const engine::Color& NewColor);

    GraphScript* Graph() const { return m_Graph.Get(); }
    engine::Object* Line() const { return m_Line.Get(); }
    engine::UiRect* PointRect() const { return m_PointRect.Get(); }
    engine::UiRect* LineRect() const { return m_LineRect.Get(); }
    engine::UiImage* PointImage() const { return m_PointImage.Get(); }
    engine::UiImage* LineImage() const { return m_LineImage.Get(); }
    const engine::Vector2& Position() const { return m_Position; }
    const engine::Vector2& NextPosition() const { return m_NextPosition; }
    float Width() const { return m_Width; }
    float PointSize() const { return m_PointSize; }

    template <class V>
    void Visit(V&) {}

protected:
    void OnDestroy() override;

private:
    engine::Handle<GraphScript> m_Graph;
    engine::Handle<engine::Object> m_Line;
    engine::Handle<engine::UiRect> m_PointRect;
    engine::Handle<engine::UiRect> m_LineRect;
    engine::Handle<engine::UiImage> m_PointImage;
    engine::Handle<engine::UiImage> m_LineImage;
    engine::Vector2 m_Position{0.0f};
    engine::Vector2 m_NextPosition{0.0f};
    float m_Width = -1.0f;
    float m_PointSize = -1.0f;
};

// Adds one point to the chart on its object once `Delay` scaled seconds have passed since SetPoint, with the
// given colours and smoothing time, then removes itself.
class AddGraphPointWithDelay final : public engine::Component {
public:
    engine::Vector2 Point{0.0f};
    engine::Color PointColor = engine::Color::White();
    engine::Color LineColor = engine::Color::White();
    float SmoothTime = 0.5f;
    float Delay = 0.0f;
    float Temps = 0.0f;

    void SetPoint(const engine::Vector2& NewPoint, const engine::Color& NewPointColor,
                  const engine::Color& NewLineColor, float NewSmoothTime, float NewDelay);
    bool IsArmed() const { return m_Armed; }

    template <class V>
    void Visit(V&) {}

protected:
    void Update() override;

private:
    bool m_Armed = false;
};
