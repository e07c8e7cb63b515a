// The examining process of the plug-in tests, as the program runs itself:
//   examina_relatorio_teste --examina-relatorio BIBLIOTECA
#include "reports/PluginsRelatorio.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], OpcaoExameRelatorio) != 0)
        return 2;
    return ExaminaRelatorioAParte(QString::fromLocal8Bit(argv[2]));
}
