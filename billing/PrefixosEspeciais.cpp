/*
 * Fills the global PrefixosEspeciais from "Prefixos.dat" with each line trimmed, so blanks around
 * a prefix do not stop a match.
 */
#include "billing/PrefixosEspeciais.h"
#include "billing/ArquivoTexto.h"

QStringList PrefixosEspeciais;

void CarregaPrefixosEspeciais(const QString& pasta)
{
    PrefixosEspeciais.clear();
    ArquivoTexto::PercorreLinhas(pasta + QStringLiteral("/Prefixos.dat"), [](const QString& linha) {
        // A blank line would make every number special.
        const QString prefixo = linha.trimmed();
        if (!prefixo.isEmpty())
            PrefixosEspeciais << prefixo;
        return true;
    });
}
