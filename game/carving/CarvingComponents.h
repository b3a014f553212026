#pragma once
// Registers the carving components with the content layer under their type names.

void RegisterCarvingComponents();
