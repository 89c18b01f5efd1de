#pragma once
// A designer-made record stored as its own file in assets/data/ (a hero's
// definition, a catalogue). Loaded once per World and shared read-only.
#include "engine/scene/Serializable.h"

#include <memory>
#include <string>

namespace engine
{

class DataAsset : public Serializable
{
public:
    const std::string& AssetName() const { return assetName_; }

private:
    friend class AssetStore;
    std::string assetName_;
};

// A reference to a data asset by name; two references to one asset compare equal.
template <class T> class AssetRef
{
public:
    AssetRef() = default;
    explicit AssetRef(std::shared_ptr<const T> asset) : asset_(std::move(asset)) {}

    const T* Get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    bool operator==(const AssetRef& other) const { return asset_ == other.asset_; }
    const std::shared_ptr<const T>& Shared() const { return asset_; }

private:
    std::shared_ptr<const T> asset_;
};

} // namespace engine
