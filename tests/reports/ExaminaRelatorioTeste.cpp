// The helper of the plug-in tests:
//   examina_relatorio_teste --examina-relatorio BIBLIOTECA
// examines a library as the program runs itself to do so;
//   examina_relatorio_teste --lista-relatorios PASTA_DO_BANCO
// scans as the program does at its start (this program's folder, then the
// database folder) and writes one line per plug-in: number, title, file.
#include "reports/PluginsRelatorio.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], OpcaoExameRelatorio) == 0)
        return ExaminaRelatorioAParte(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--lista-relatorios") == 0) {
        QCoreApplication app(argc, argv);
        const TListaRelatorios& lista = CarregaRelatoriosDoPrograma(QString::fromLocal8Bit(argv[2]));
        for (int i = 0; i < lista.Quantidade(); ++i) {
            const TRelatorioDLL* r = lista.PegaRelatorio(i);
            std::printf("%d|%s|%s\n", r->Indice, qPrintable(r->Titulo), qPrintable(r->Arquivo));
        }
        return 0;
    }
    return 2;
}
