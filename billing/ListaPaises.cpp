/*
 * Keeps country names keyed by the text before '=' in "cnlddi.dat".
 */
#include "billing/ListaPaises.h"
#include "billing/ArquivoTexto.h"

void TListaPaises::Adiciona(const QString& chave, const QString& nome)
{
    if (!paises_.contains(chave))
        paises_.insert(chave, nome);
}

void TListaPaises::CarregaPaises(const QString& pasta)
{
    Limpa();
    ArquivoTexto::PercorreLinhas(pasta + QStringLiteral("/cnlddi.dat"), [&](const QString& linha) {
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        // Lines with no '=' or with an empty key are skipped.
        if (igual > 0)
            Adiciona(linha.left(igual), linha.mid(igual + 1));
        return true;
    });
}

QString TListaPaises::PaisDoNumero(const QString& texto) const
{
    // Longest key first: "0351..." tries "0351", "035", "03", then "0". A key listed with an empty
    // name counts as missing.
    for (int n = 4; n >= 1; --n) {
        const QString nome = paises_.value(texto.left(n));
        if (!nome.isEmpty())
            return nome;
    }
    return {};
}
