#pragma once

// Registers the SDK bridge's components (the SDK root, the analytics controller) once per process.
void RegisterSdkBridgeComponents();
