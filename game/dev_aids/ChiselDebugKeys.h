#pragma once
// The chisel's developer keys, read every frame by ChiselScript::CheckDebugInput during a run (PLAY or
// FINISH): J replays the finish line, C stops flying, X starts flying. Debug builds only; a shipped build
// compiles them out.

class ChiselScript;

namespace DevAids {

void CheckChiselKeys(ChiselScript& chisel);

}  // namespace DevAids
