/*
 * Loads, saves and looks up the register's localities. Each parsed line goes through Adiciona,
 * which stores the code beside a shared pointer to the locality; VerificaOrdem then checks the
 * order and builds a direct table from code to position. LocalizaLocalidade answers from that
 * table when it holds anything, and otherwise bisects the vector, so the vector has to stay
 * ascending by code. Adiciona and Limpa drop the table until VerificaOrdem runs again.
 */
#include "billing/ListaLocalidades.h"
#include "billing/ArquivoTexto.h"
#include "billing/VerificaOrdem.h"
#include "core/util/Util.h"
#include <algorithm>

using ArquivoTexto::Colunas;
using ArquivoTexto::ParaInteiro;

bool TListaLocalidades::LeLinhaTexto(const QString& linha, TLocalidade& l)
{
    int codigo, ddd;
    // Fixed columns: the line is refused when the code or the area code is not a number, or when
    // the step letter is refused.
    if (!ParaInteiro(Colunas(linha, 7, 11).trimmed(), codigo)
        || !ParaInteiro(Colunas(linha, 112, 114).trimmed(), ddd))
        return false;
    // A line too short to reach index 114 gets a blank letter.
    const QChar letra = linha.size() >= 115 ? linha.at(114) : QLatin1Char(' ');
    if (!LetraDegrauValida(letra))
        return false;
    l.Codigo = codigo;
    l.DDD = ddd;
    l.Letra = letra;
    l.Estado = Colunas(linha, 1, 2).toString().toUpper();
    l.Nome = CapitalizaTexto(Colunas(linha, 62, 93).trimmed().toString());
    return true;
}

namespace {
// The compact line after "=": split at each ';' and at each run of blanks; two
// ';' in a row give an empty item, blanks next to a ';' give none.
QStringList ItensCompactos(QStringView texto)
{
    QStringList itens;
    QString atual;
    const auto branco = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // Example: "11;A;São  Paulo;;SP" gives 11, A, São, Paulo, an empty item and SP.
    while (i < n) {
        const QChar c = texto[i];
        if (c == QLatin1Char(';')) {
            itens << atual;
            atual.clear();
            ++i;
            while (i < n && branco(texto[i]))
                ++i;
        } else if (branco(c)) {
            qsizetype j = i;
            while (j < n && branco(texto[j]))
                ++j;
            // A run of blanks ends an item only when more text follows that is not a ';', so
            // blanks at the end or before a ';' add no item.
            if (j < n && texto[j] != QLatin1Char(';')) {
                itens << atual;
                atual.clear();
            }
            i = j;
        } else {
            atual += c;
            ++i;
        }
    }
    itens << atual;
    return itens;
}
}

bool TListaLocalidades::LeLinhaCompacta(const QString& linha, TLocalidade& l)
{
    const qsizetype igual = linha.indexOf(QLatin1Char('='));
    if (igual < 0)
        return false;
    int codigo, ddd;
    if (!ParaInteiro(QStringView(linha).left(igual).trimmed(), codigo))
        return false;
    const QStringList itens = ItensCompactos(QStringView(linha).mid(igual + 1).trimmed());
    // Area code, letter and state are the minimum; with exactly three items the name is empty. The
    // state is always the last item.
    if (itens.size() < 3 || !ParaInteiro(itens.first(), ddd))
        return false;
    // LinhaCompacta writes a blank letter as "; ;", and the blank after the ';' is skipped, so the
    // letter comes back as an empty item, taken here as a blank.
    const QChar letra = itens.at(1).isEmpty() ? QLatin1Char(' ') : itens.at(1).at(0);
    if (!LetraDegrauValida(letra))
        return false;
    l.Codigo = codigo;
    l.DDD = ddd;
    l.Letra = letra;
    l.Estado = itens.last();
    // The name is its words: empty items between ';' add no blanks.
    QStringList palavras = itens.mid(2, itens.size() - 3);
    palavras.removeAll(QString());
    l.Nome = palavras.join(QLatin1Char(' '));
    return true;
}

QString TListaLocalidades::LinhaCompacta(const TLocalidade& l)
{
    return QString::number(l.Codigo) + QLatin1Char('=') + QString::number(l.DDD) + QLatin1Char(';')
           + l.Letra + QLatin1Char(';') + l.Nome + QLatin1Char(';') + l.Estado;
}

void TListaLocalidades::CarregaLocalidades(const QString& pasta)
{
    // Only the table is dropped here; items already in the list stay and new lines are appended
    // after them.
    direta_.Limpa();
    TLocalidade l;
    if (Modo == 0) {
        const bool lido = ArquivoTexto::PercorreLinhas(pasta + QStringLiteral("/cnlloc.txt"), [&](const QString& linha) {
            if (LeLinhaTexto(linha, l))
                Adiciona(l);
            return true;
        });
        // An unread text file skips the sort and the order check.
        if (!lido)
            return;
        // The stable sort keeps the file's order among equal codes for the order check.
        std::stable_sort(itens_.begin(), itens_.end(),
                         [](const Entrada& a, const Entrada& b) { return a.codigo < b.codigo; });
    } else {
        // The compact file is taken in the order it holds, with no sort.
        ArquivoTexto::LeLinhas(pasta + QStringLiteral("/cnlloc.dat"), [&](const QString& linha) {
            if (LeLinhaCompacta(linha, l))
                Adiciona(l);
            return true;
        });
    }
    VerificaOrdem();
}

void TListaLocalidades::SalvaLocalidades(quint8 flag, const QString& pasta) const
{
    if (flag != 1)
        return;
    QStringList linhas;
    linhas.reserve(qsizetype(itens_.size()));
    for (const Entrada& e : itens_)
        linhas << LinhaCompacta(*e.localidade);
    ArquivoTexto::GravaLinhas(pasta + QStringLiteral("/cnlloc.dat"), linhas);
}

void TListaLocalidades::VerificaOrdem()
{
    // The table is dropped before the check, since positions change as the check runs.
    direta_.Limpa();
    ::VerificaOrdem(itens_, [](const Entrada& e) { return e.codigo; });
    direta_.Monta(itens_, [](const Entrada& e) { return e.codigo; }, [](const Entrada&, size_t i) { return int(i); });
}

std::shared_ptr<const TLocalidade> TListaLocalidades::LocalizaLocalidade(int codigo) const
{
    if (!direta_.Vazia()) {
        const int i = direta_.Valor(codigo);
        return i == TTabelaDireta::Nenhum ? nullptr : itens_[size_t(i)].localidade;
    }
    // Codes outside the first and last codes return null without a bisection.
    if (itens_.empty() || codigo < itens_.front().codigo || codigo > itens_.back().codigo)
        return nullptr;
    auto it = std::lower_bound(itens_.begin(), itens_.end(), codigo,
                               [](const Entrada& e, int v) { return e.codigo < v; });
    return (it != itens_.end() && it->codigo == codigo) ? it->localidade : nullptr;
}
