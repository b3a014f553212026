/*
 * Turns scripted steps, written in text or added through chained calls, into pointer and key
 * events sent to an input sink frame by frame. Parse checks each line and adds its steps with the
 * same calls code can use. Expand then works the steps into a flat list sorted by frame, tracking
 * where the pointer is, and Emit walks that list with m_Next, which moves forward until a rewind.
 * Adding a step marks the list stale, and the next Emit rebuilds it and starts from its first
 * event, so add steps before playing.
 */
#include "engine/input/InputScript.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr uint64_t c_MaxFrame = 10'000'000;  // about two days at 60 frames a second
// Expand makes one event per frame of a move, so this bounds what a single line can produce.
constexpr uint32_t c_MaxOverFrames = 100'000;
// Checked by Parse before anything is expanded; steps added through calls are not counted against
// it.
constexpr uint64_t c_MaxEvents = 1'000'000;

// The whole word must be digits: from_chars stops at the first other character, so '12x' fails the
// end check, and a minus sign or an overflowing number is an error. Frame 0 passes.
bool ParseFrame(std::string_view text, uint64_t& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && out <= c_MaxFrame;
}

// from_chars also reads 'inf' and 'nan', hence the finite check.
bool ParseCoordinate(std::string_view text, float& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Splits on white space, which also drops the carriage return of a Windows line ending. The words
// are views into `line`, not copies; Parse relies on that to find a click's name by pointer
// distance.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

InputScript& InputScript::AddStep(const Step& step) {
    m_Steps.push_back(step);
    m_Expanded = false;
    return *this;
}

InputScript& InputScript::Press(uint64_t frame, Vector2 position) {
    return AddStep({Step::Kind::Press, frame, position});
}
InputScript& InputScript::Move(uint64_t frame, Vector2 position, uint32_t overFrames) {
    return AddStep({Step::Kind::Move, frame, position, overFrames});
}
InputScript& InputScript::Release(uint64_t frame) { return AddStep({Step::Kind::Release, frame}); }
InputScript& InputScript::Release(uint64_t frame, Vector2 position) {
    return AddStep({Step::Kind::MoveAndRelease, frame, position});
}
InputScript& InputScript::Tap(uint64_t frame, Vector2 position) { return AddStep({Step::Kind::Tap, frame, position}); }
InputScript& InputScript::KeyDown(uint64_t frame, Key key) {
    return AddStep({Step::Kind::KeyDown, frame, Vector2(0.0f), 0, key});
}
InputScript& InputScript::KeyUp(uint64_t frame, Key key) {
    return AddStep({Step::Kind::KeyUp, frame, Vector2(0.0f), 0, key});
}
InputScript& InputScript::Click(uint64_t frame, std::string name) {
    m_Names.push_back(std::move(name));
    return AddStep({Step::Kind::Click, frame, Vector2(0.0f), 0, Key::None, static_cast<uint32_t>(m_Names.size() - 1)});
}

// `cursor` follows the pointer from step to step, because a move starts and a plain release
// happens where the previous steps left it. That is why steps are sorted by frame first; the
// stable sort keeps equal frames in the order they were added.
void InputScript::Expand() {
    std::stable_sort(m_Steps.begin(), m_Steps.end(), [](const Step& a, const Step& b) { return a.Frame < b.Frame; });
    m_Events.clear();
    uint64_t order = 0;
    Vector2 cursor(0.0f);
    const auto pointer = [&](uint64_t frame, PointerAction action, Vector2 at) {
        m_Events.push_back({frame, order++, false, action, at, Key::None, false});
    };
    const auto key = [&](uint64_t frame, Key code, bool down) {
        m_Events.push_back({frame, order++, true, PointerAction::Move, cursor, code, down});
    };
    for (const Step& s : m_Steps) {
        switch (s.Type) {
            case Step::Kind::Press:
                cursor = s.Position;
                pointer(s.Frame, PointerAction::Down, cursor);
                break;
            case Step::Kind::Move:
                if (s.OverFrames == 0) {
                    cursor = s.Position;
                    pointer(s.Frame, PointerAction::Move, cursor);
                    break;
                }
                // Starting at 1 makes t reach 1 on the last frame. From (270, 480), a move at 10
                // to (270, 900) over 30 sends y = 494 at frame 11, 690 at frame 25 and 900 at
                // frame 40.
                for (uint32_t i = 1; i <= s.OverFrames; ++i) {
                    const float t = static_cast<float>(i) / static_cast<float>(s.OverFrames);
                    pointer(s.Frame + i, PointerAction::Move, cursor + (s.Position - cursor) * t);
                }
                cursor = s.Position;
                break;
            case Step::Kind::Release: pointer(s.Frame, PointerAction::Up, cursor); break;
            case Step::Kind::MoveAndRelease:
                cursor = s.Position;
                pointer(s.Frame, PointerAction::Move, cursor);
                pointer(s.Frame, PointerAction::Up, cursor);
                break;
            case Step::Kind::Tap:
                cursor = s.Position;
                pointer(s.Frame, PointerAction::Down, cursor);
                pointer(s.Frame, PointerAction::Up, cursor);
                break;
            case Step::Kind::KeyDown: key(s.Frame, s.KeyCode, true); break;
            case Step::Kind::KeyUp: key(s.Frame, s.KeyCode, false); break;
            case Step::Kind::Click:
                // Where this lands is unknown until Emit asks the click finder, so `cursor` is a
                // filler here and later steps carry on from the old cursor. The one entry stands
                // for both down and up.
                m_Events.push_back({s.Frame, order++, false, PointerAction::Down, cursor, Key::None, false,
                                    static_cast<int32_t>(s.Name)});
                break;
        }
    }
    // A long move reaches past the frames of steps that follow it, so events need their own sort.
    // Order is unique, which makes the result exact without a stable sort.
    std::sort(m_Events.begin(), m_Events.end(), [](const Event& a, const Event& b) {
        return a.Frame != b.Frame ? a.Frame < b.Frame : a.Order < b.Order;
    });
    m_Expanded = true;
    m_Next = 0;
}

void InputScript::Emit(uint64_t frame, IInputSink& sink, const ClickFinder* findClick) {
    if (!m_Expanded) Expand();
    // Using <= catches up on events from frames that were passed over. m_Next moves on before the
    // event is handled, so a click that finds nothing is not tried again.
    while (m_Next < m_Events.size() && m_Events[m_Next].Frame <= frame) {
        const Event& e = m_Events[m_Next++];
        if (e.Click >= 0) {
            const std::string& name = m_Names[static_cast<size_t>(e.Click)];
            // A null pointer and an empty function both count as finding nothing.
            const std::optional<Vector2> at = findClick && *findClick ? (*findClick)(name) : std::nullopt;
            if (!at) {
                Log::Error("Input script: frame {}: nothing on screen to click for '{}'", frame, name);
                continue;
            }
            // Down and up together: the input system spreads them over two frames, like any tap.
            sink.OnPointer(PointerAction::Down, at->x, at->y, 0);
            sink.OnPointer(PointerAction::Up, at->x, at->y, 0);
        } else if (e.IsKey)
            sink.OnKey(static_cast<int>(e.KeyCode), e.Down);
        else
            sink.OnPointer(e.Action, e.Position.x, e.Position.y, 0);
    }
}

// Works from the steps, so it is right before Expand too. A move at 10 over 30 gives 40.
uint64_t InputScript::LastFrame() const {
    uint64_t last = 0;
    for (const Step& s : m_Steps) last = std::max(last, s.Frame + (s.Type == Step::Kind::Move ? s.OverFrames : 0));
    return last;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    uint64_t eventCount = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        ++lineNumber;
        // Cut before splitting, so a click name cannot contain '#', and the error text shows the
        // line without its comment.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;

        const auto fail = [&](std::string_view why) {
            Log::Error("{}:{}: {} (in '{}')", sourceName, lineNumber, why, line);
            return std::nullopt;
        };
        uint64_t frame = 0;
        if (w.size() < 3 || w[0] != "at") return fail("expected 'at FRAME ACTION ...'");
        if (!ParseFrame(w[1], frame)) return fail(fmt::format("'{}' is not a frame number up to {}", w[1], c_MaxFrame));
        const std::string_view action = w[2];
        Vector2 at(0.0f);
        const auto readPoint = [&](size_t index) {
            return w.size() > index + 1 && ParseCoordinate(w[index], at.x) && ParseCoordinate(w[index + 1], at.y);
        };

        if (action == "press" || action == "tap") {
            if (w.size() != 5 || !readPoint(3)) return fail("expected 'press X Y' or 'tap X Y'");
            action == "press" ? script.Press(frame, at) : script.Tap(frame, at);
            // An upper estimate: a press makes one event but counts as two.
            eventCount += 2;
        } else if (action == "move" || action == "drag") {
            uint32_t over = 0;
            if (w.size() == 7 && w[5] == "over") {
                uint64_t frames = 0;
                if (!ParseFrame(w[6], frames) || frames > c_MaxOverFrames)
                    return fail(fmt::format("'over' takes a frame count up to {}", c_MaxOverFrames));
                over = static_cast<uint32_t>(frames);
            } else if (w.size() != 5) {
                return fail("expected 'move X Y' or 'move X Y over FRAMES'");
            }
            if (!readPoint(3)) return fail("expected 'move X Y' with finite numbers");
            script.Move(frame, at, over);
            eventCount += std::max<uint32_t>(over, 1);
        } else if (action == "release") {
            if (w.size() == 3) {
                script.Release(frame);
            } else if (w.size() == 5 && readPoint(3)) {
                script.Release(frame, at);
            } else {
                return fail("expected 'release' or 'release X Y'");
            }
            eventCount += 2;
        } else if (action == "key") {
            if (w.size() != 5) return fail("expected 'key NAME down|up|press'");
            const std::optional<Key> key = KeyFromName(w[3]);
            if (!key) return fail(fmt::format("unknown key '{}'", w[3]));
            if (w[4] == "down") {
                script.KeyDown(frame, *key);
            } else if (w[4] == "up") {
                script.KeyUp(frame, *key);
            } else if (w[4] == "press") {
                // Both land on one frame; InputSystem holds the up back until the next.
                script.KeyDown(frame, *key).KeyUp(frame, *key);
            } else {
                return fail("expected 'down', 'up' or 'press' after the key name");
            }
            eventCount += 2;
        } else if (action == "click") {
            if (w.size() < 4) return fail("expected 'click NAME'");
            // The name is the rest of the line, so object names with blanks can be clicked.
            const size_t start = static_cast<size_t>(w[3].data() - line.data());
            // For 'at 80 click Big Button' the name starts at 12 and ends at 22, so inner blanks
            // are kept and trailing ones dropped.
            const std::string_view& lastWord = w.back();
            const size_t end = static_cast<size_t>(lastWord.data() + lastWord.size() - line.data());
            script.Click(frame, std::string(line.substr(start, end - start)));
            eventCount += 2;
        } else {
            return fail(fmt::format("unknown action '{}' (press, move, drag, release, tap, key, click)", action));
        }
        if (eventCount > c_MaxEvents) return fail(fmt::format("the script makes more than {} events", c_MaxEvents));
    }
    // Expanded now so that EventCount is right at once; Input::RunScript logs it before the script
    // plays.
    script.Expand();
    return script;
}

// Logs on both ways of failing, here or in Parse, so callers need not.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFile(file, c_ReadContent);
    if (!text) {
        Log::Error("Input script '{}' could not be opened", file.string());
        return std::nullopt;
    }
    return Parse(*text, file.string());
}

}  // namespace engine
