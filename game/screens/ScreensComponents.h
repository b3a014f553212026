#pragma once

// Registers the screens, their widgets and the screen manager for content (once per process).
void RegisterScreensComponents();
