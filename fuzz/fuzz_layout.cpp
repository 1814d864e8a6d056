// UI layouts: the widget tree built from layout JSON, pictures resolved against the game's resources.
#include "FuzzSupport.h"
#include "eng/assets/FileUtils.h"
#include "eng/ui/GUIReader.h"
#include "eng/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static const bool paths = [] {
        eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_RESOURCE_DIR) + "/"});
        return true;
    }();
    (void)paths;
    eng::ui::GUIReader::getInstance().widgetFromJsonText(fuzz::text(data, size), "fuzz.ExportJson");
    fuzz::drainPool();
    return 0;
}
