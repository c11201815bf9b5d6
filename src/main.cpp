#include "app/ui/Application.h"
#include "start/ui/WindowSet.h"

int main(int argc, char *argv[])
{
    // Draw the windows without the graphics card.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    Application app(argc, argv);
    WindowSet windows;
    windows.start();
    return app.exec();
}
