#pragma once

#include <string>

namespace engine {

class GameObject;

// "House/Kitchen/Table": the object's name below its ancestors', for log lines.
std::string NavObjectPath(const GameObject& object);

}  // namespace engine
