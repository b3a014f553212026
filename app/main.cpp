#include "app/App.h"
#include "engine/diagnostics/AllocationCounter.h"

int main(int argc, char** argv) {
    app::App game;
    // So `--bench` can report allocations per frame.
    game.SetAllocationCounter(&engine::diagnostics::AllocationCount);
    return game.Main(argc, argv);
}
