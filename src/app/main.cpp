#include "app/Application.h"
#include "app/WindowSet.h"

int main(int argc, char *argv[])
{
    // Draw the windows without the graphics card.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    Application app(argc, argv);
    WindowSet windows;
    windows.start();
    return app.exec();
}
