#include "Application.h"

namespace eng {

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() {
    return instance_;
}

void Application::deliverPendingDocument() {
    if (pendingDocuments_.empty()) return;
    // Copied: takeDocument may queue another file.
    const std::string path = pendingDocuments_.front();
    if (takeDocument(path)) pendingDocuments_.pop_front();
}

}  // namespace eng
