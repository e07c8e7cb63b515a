// A saved report is a file from anywhere: read whole, and every page whose
// signature holds played. The installation's keys are in the database, which
// is not open here: no signature holds, so the recordings themselves are never
// handed to Qt's reader, which is the point.
#include "reports/ArquivoPaginas.h"
#include "reports/PaginasRelatorio.h"
#include "platform/VekError.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char nome[] = "fuzz_relatorio_salvo";
    static char* argv[] = {nome, nullptr};
    static QTemporaryDir pasta;
    static const bool ambiente = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)ambiente;
    const QString arquivo = pasta.filePath(QStringLiteral("r.qrp"));
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    f.close();
    try {
        TLePaginas le(arquivo);
        for (int i = 0; i < le.Paginas() && i < 4; ++i)
            ImagemDaPagina(le.Le(i), le.Pagina(), QSize(60, 85));
    } catch (const VekError&) {
    }
    return 0;
}
