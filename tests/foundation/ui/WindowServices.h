#pragma once

#include "foundation/services/CMAppServices.h"
#include "kit/HeadlessHost.h"

#include <QPointer>
#include <QWidget>

namespace uitest {

// Application services that offer a main window, as the application's own do: held through a guarded
// pointer, so the window reads as null once it is gone. Registered while the object lives.
class WindowServices : public HeadlessAppServices
{
public:
    explicit WindowServices(QWidget* pWindow) : m_pWindow(pWindow) { CMAppServices::Register(this); }
    ~WindowServices() override { kit::UseHeadless<CMAppServices, HeadlessAppServices>(); }
    QWidget* GetMainWindow() const override { return m_pWindow.data(); }

private:
    QPointer<QWidget> m_pWindow;
};

} // namespace uitest
