/*
 * Generates a building numbering plan and programs it. Gera turns blocks, floors and apartments
 * per floor into one row per apartment: a fixed number counted up from FisicoInicial and a logical
 * apartment number, prefixed by its block number when there is more than one block. Programa maps
 * each row's fixed number back to an extension index, writes the logical numbers into the working
 * copy, and queues the whole numbering through EfeProgNumeracaoLogica.
 */
#include "programming/extcommands/PlanoNumeracao.h"

#include "platform/ErrorGuard.h"
#include "platform/VekError.h"
#include "programming/extcommands/NumeracaoLogica.h"

qint64 TPlanoNumeracao::ValorCampo(const QString& Texto, qint64 Minimo, qint64 Maximo, qint64 Substituto)
{
    bool ok = false;
    const qint64 v = Texto.trimmed().toLongLong(&ok);
    return ok && v >= Minimo && v <= Maximo ? v : Substituto;
}

QString TPlanoNumeracao::Gera(int NumRamais, std::vector<Linha>& Linhas) const
{
    Linhas.clear();
    const qint64 passo = PriAptoSegAndar - PriAptoPriAndar;
    if (passo <= 0)
        return QStringLiteral(" O apartamento do segundo andar deve possuir número superior ao apto do primeiro andar");
    // The digit budget starts at 8 and shrinks with two-digit counts. For example, 2 blocks with
    // 12 floors gives 7 - 1 = 6. The second floor's first apartment must fit in the budget.
    int digitos = 8;
    if (Blocos > 1)
        digitos = 7;
    if (Blocos >= 10)
        digitos = 6;
    if (Andares >= 10)
        --digitos;
    if (AptosPorAndar >= 10)
        --digitos;
    const qint64 f = PriAptoSegAndar;
    if ((f >= 100000 && digitos < 6) || (f >= 10000 && digitos < 5) || (f >= 1000 && digitos < 4) ||
        (f >= 100 && digitos < 3))
        return QStringLiteral(" Plano de Numeração com muitos digitos");
    if (qint64(Blocos) * Andares * AptosPorAndar > NumRamais)
        return QStringLiteral(" Número de apartamentos superior ao número de ramais da central.");

    int bloco = BlocoInicial;
    int fixo = FisicoInicial;
    for (int b = 0; b < Blocos; ++b, ++bloco) {
        qint64 base = PriAptoPriAndar;
        int k = 0;
        for (int n = 0; n < Andares * AptosPorAndar; ++n) {
            qint64 v = base + k;
            if (Blocos > 1) {
                qint64 potencia = 10;
                // The block number goes just above the apartment number's digits. With 2 blocks
                // starting at block 1, first-floor apartment 101 and second-floor apartment 201,
                // block 1 gives 1101, 1102, 1201, ... and block 2 gives 2101, and so on. A number
                // of 10^7 or more becomes 0.
                while (potencia <= 10000000 && v >= potencia)
                    potencia *= 10;
                v = potencia <= 10000000 ? v + bloco * potencia : 0;
            }
            Linhas.push_back({QString::number(fixo++), QString::number(v)});
            // After every AptosPorAndar apartments, the floor base rises by the gap between the
            // two first apartments.
            if (++k == AptosPorAndar) {
                k = 0;
                base += passo;
            }
        }
    }
    return {};
}

bool TPlanoNumeracao::Programa(TContextoComandos& C, const std::vector<Linha>& Linhas)
{
    return guard(QStringLiteral("Erro ao programar numeração lógica.\r\nErro: "), [&] {
        const int n = std::min<int>(C.Edicao.fwNumRamais, Pabx::Ramais);
        std::vector<int> indices;
        // Every row is checked before anything is written, so one bad fixed number leaves the
        // working copy untouched.
        for (const Linha& l : Linhas) {
            bool ok = false;
            const int indice = l.Fixo.trimmed().toInt(&ok) - C.Pabx.fwNumeracaoIni;
            if (!ok || indice < 0 || indice >= n)
                throw VekError(QStringLiteral("O número físico \"%1\" não pertence a nenhum ramal da central.").arg(l.Fixo));
            indices.push_back(indice);
        }
        for (size_t i = 0; i < Linhas.size(); ++i)
            C.Edicao.fsNumeracao[indices[i]] = Linhas[i].Logico.left(8);
        EfeProgNumeracaoLogica(C, 0);
    });
}
