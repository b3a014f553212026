#pragma once

// Registers the legacy menu's components and the operations scenes wire to them (once per process).
void RegisterLegacyMenuComponents();
