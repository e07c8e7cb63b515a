#include "TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 asks for the file dialog's kinds of entry ("Folder", "Drive",
// "%1 File") under the icon provider's context, while its translations keep
// them under the file dialog's: the lookup is passed on.
class TraducaoProvedorIcones : public QTranslator {
public:
    TraducaoProvedorIcones(const QTranslator& Base, QObject* Pai) : QTranslator(Pai), base_(Base) {}

    QString translate(const char* contexto, const char* texto, const char* desambiguacao, int n) const override
    {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0)
            return {};
        return base_.translate("QFileDialog", texto, desambiguacao, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& base_;
};

} // namespace

bool InstalaTraducaoQt()
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    QCoreApplication* app = QCoreApplication::instance();
    auto* qt = new QTranslator(app);
    if (!qt->load(brasil, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    QCoreApplication::installTranslator(new TraducaoProvedorIcones(*qt, app));
    return true;
}
