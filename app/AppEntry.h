#pragma once

#include <memory>

#include "engine/Application.h"

// The native start-up entry: logs under the tag "main" and creates the app's delegate.
std::unique_ptr<eng::Application> createLaunchDelegate();
