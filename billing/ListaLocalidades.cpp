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
    if (!ParaInteiro(Colunas(linha, 7, 11).trimmed(), codigo)
        || !ParaInteiro(Colunas(linha, 112, 114).trimmed(), ddd))
        return false;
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
    if (itens.size() < 3 || !ParaInteiro(itens.first(), ddd))
        return false;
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

std::vector<TLocalidade>& TListaLocalidades::Itens()
{
    if (itens_.use_count() > 1)
        itens_ = std::make_shared<std::vector<TLocalidade>>(*itens_);
    return *itens_;
}

void TListaLocalidades::Adiciona(TLocalidade l)
{
    const int codigo = l.Codigo;
    l.Destino = l.Nome + QStringLiteral(" - ") + l.Estado;
    if (codigo >= 0 && codigo < 100000 && codigo % 1000 == 0)
        l.DestinoRegiao = QStringLiteral("Região %1 - ").arg(codigo / 1000, 2, 10, QLatin1Char('0')) + l.Estado;
    Itens().push_back(std::move(l));
    direta_.Limpa();
}

void TListaLocalidades::CarregaLocalidades(const QString& pasta)
{
    direta_.Limpa();
    TLocalidade l;
    if (Modo == 0) {
        const bool lido = ArquivoTexto::PercorreLinhas(pasta + QStringLiteral("/cnlloc.txt"), [&](const QString& linha) {
            if (LeLinhaTexto(linha, l))
                Adiciona(l);
            return true;
        });
        if (!lido)
            return;
        std::vector<TLocalidade>& itens = Itens();
        std::stable_sort(itens.begin(), itens.end(),
                         [](const TLocalidade& a, const TLocalidade& b) { return a.Codigo < b.Codigo; });
    } else {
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
    linhas.reserve(qsizetype(itens_->size()));
    for (const TLocalidade& l : *itens_)
        linhas << LinhaCompacta(l);
    ArquivoTexto::GravaLinhas(pasta + QStringLiteral("/cnlloc.dat"), linhas);
}

void TListaLocalidades::VerificaOrdem()
{
    direta_.Limpa();
    std::vector<TLocalidade>& itens = Itens();
    ::VerificaOrdem(itens, [](const TLocalidade& l) { return l.Codigo; });
    direta_.Monta(itens, [](const TLocalidade& l) { return l.Codigo; }, [](const TLocalidade&, size_t i) { return int(i); });
}

std::shared_ptr<const TLocalidade> TListaLocalidades::LocalizaLocalidade(int codigo) const
{
    const std::vector<TLocalidade>& itens = *itens_;
    // Shares the block's count: the locality lives as long as a call holds it.
    const auto localidade = [this](const TLocalidade& l) { return std::shared_ptr<const TLocalidade>(itens_, &l); };
    if (!direta_.Vazia()) {
        const int i = direta_.Valor(codigo);
        return i == TTabelaDireta::Nenhum ? nullptr : localidade(itens[size_t(i)]);
    }
    if (itens.empty() || codigo < itens.front().Codigo || codigo > itens.back().Codigo)
        return nullptr;
    auto it = std::lower_bound(itens.begin(), itens.end(), codigo,
                               [](const TLocalidade& l, int v) { return l.Codigo < v; });
    return (it != itens.end() && it->Codigo == codigo) ? localidade(*it) : nullptr;
}
