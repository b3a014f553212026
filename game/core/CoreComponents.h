#pragma once

// Registers the game core's components and level records with the content layer, once per process.
void RegisterGameCoreComponents();
