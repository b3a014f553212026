#pragma once
// A turning log's preview for designers: markers sized to the log's free start, its body and its free end,
// following the log's rotating part. It lives only in a debug build run with `--physics-debug` (where the
// preview is also drawn as wire cylinders); anywhere else it removes its own object as it is created.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"

namespace engine {
class Object;
}
class SectionTurningLog;

// Local scales and positions of the three markers in the rotating part's frame (y along the log).
struct TurningLogPreview {
    engine::Vector3 StartScale{0.0f};
    engine::Vector3 MainScale{0.0f};
    engine::Vector3 MainPosition{0.0f};
    engine::Vector3 EndScale{0.0f};
    engine::Vector3 EndPosition{0.0f};

    static TurningLogPreview Of(const SectionTurningLog& log, bool showStart, bool showEnd);
};

class ShowTurningLogInEditor : public engine::Component {
public:
    engine::Handle<SectionTurningLog> TurningLog;
    engine::Handle<engine::Object> Main;
    engine::Handle<engine::Object> Start;
    engine::Handle<engine::Object> End;
    bool ShowStartMarker = true;
    bool ShowEndMarker = true;

    template <class V>
    void Visit(V& v) {
        v.Field("TurningLog", TurningLog);
        v.Field("Main", Main);
        v.Field("Start", Start);
        v.Field("End", End);
        v.Field("ShowStartMarker", ShowStartMarker);
        v.Field("ShowEndMarker", ShowEndMarker);
    }

    // Places the markers now; nothing unless all four references are set.
    void Refresh();

protected:
    void Awake() override;
    void Update() override { Refresh(); }
};
