/*
 * Registers the app instance and offers it the oldest queued file and the latest window size,
 * keeping each until the app accepts it.
 */
#include "Application.h"

namespace eng {

Application::Application() {
    instance_ = this;
}

Application::~Application() {
    // A later Application may have registered itself since; its entry has to stay.
    if (instance_ == this) instance_ = nullptr;
}

Application* Application::getInstance() {
    return instance_;
}

void Application::deliverPendingDocument() {
    if (pendingDocuments_.empty()) return;
    // Copied: takeDocument may queue another file.
    const PendingDocument document = pendingDocuments_.front();
    const bool taken = document.droppedAt ? takeDroppedFile(document.path, *document.droppedAt)
                                          : takeDocument(document.path);
    if (taken) pendingDocuments_.pop_front();
}

void Application::deliverPendingResize() {
    if (!pendingResize_) return;
    const Size size = *pendingResize_;
    if (takeResize(size)) pendingResize_.reset();
}

}  // namespace eng
