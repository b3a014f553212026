#pragma once

// Registers the progression components that content may place (once per process).
void RegisterProgressionComponents();
