#pragma once
// The legacy menu's components, for content.

void RegisterLegacyMenuComponents();
