#pragma once

namespace engine
{

// Common base of everything whose fields are read from asset files:
// components and data assets.
class Serializable
{
public:
    virtual ~Serializable() = default;
};

} // namespace engine
