#pragma once
// The developer aids' components and their content operations, for scenes and templates.

void RegisterDevAidsComponents();
