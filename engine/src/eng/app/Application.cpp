/*
 * Keeps the current application reachable through getInstance() and connects it to a backend.
 * launch() stores the backend before it calls applicationDidFinishLaunching(), so a view created
 * in there gets the backend's frame size instead of the 480x800 fallback.
 */
#include "eng/app/Application.h"

#include "eng/app/Backend.h"
#include "eng/app/GLView.h"

namespace eng {
namespace {

Application* g_instance = nullptr;

}  // namespace

Application::Application() { g_instance = this; }

Application::~Application() {
    // If a newer application has registered since, its pointer is left in place.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

std::unique_ptr<GLView> Application::createGLView(const std::string& title) {
    Size frame(480, 800);
    if (_backend) {
        _backend->setTitle(title);
        frame = _backend->getFrameSize();
    }
    return std::make_unique<GLView>(title, frame);
}

bool Application::launch(Backend& backend) {
    _backend = &backend;
    return applicationDidFinishLaunching();
}

}  // namespace eng
