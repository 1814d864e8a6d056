#include "harness/RenderReport.h"

#include <cmath>

#include "eng/app/Director.h"
#include "eng/scene/Magnification.h"
#include "eng/scene/Scene.h"

namespace harness {

namespace {
// Two decimals are as much as a reader compares, and keep the report stable against float noise.
double rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

void renderSection(Json::Value& report) {
    const eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    const eng::SceneMagnification shown = eng::largestMagnifications(*scene);
    Json::Value& render = report["render"] = Json::Value(Json::objectValue);
    // Headless frames are our own rasteriser's; a run drawn otherwise puts its renderer's name here.
    render["renderer"] = "software";
    render["density"] = static_cast<int>(shown.pictureDensity);
    Json::Value& largest = render["maxMagnification"] = Json::Value(Json::objectValue);
    largest["text"] = rounded(shown.text);
    largest["picture"] = rounded(shown.picture);
}

}  // namespace harness
