#pragma once
// Registers the course components with the content layer under their type names.

void RegisterCourseComponents();
