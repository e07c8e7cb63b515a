#include "WidgetColetorDialogs.h"
#include "frmColetor.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Coletor"));
    // Qt's own dialogs (the save dialog, the buttons of message boxes) speak
    // the program's language when Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    WidgetColetorDialogs dialogs;
    TfrmColetor frmColetor(dialogs);
    frmColetor.show();
    return app.exec();
}
