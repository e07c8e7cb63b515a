/*
 * Drives a PBX memory debugger from the DEPURAR table. AtualizaTabela makes sure the table and its
 * later columns exist, LeTabela reads its rows, and Carrega expands each row into one variable per
 * listed index and splits ESTRUTURA into members. On each tick Passo advances atual_ cyclically
 * and asks Le to read that variable. RecebeVariavelDepuracao fills in the variable at atual_, so
 * each reply is credited to whichever entry Passo chose last. Carrega and Reinicia set atual_ to
 * -1, and replies are then ignored until the next tick.
 */
#include "programming/extcommands/Depurador.h"

#include "core/db/Esquema.h"
#include "core/db/XQuery.h"
#include "core/link/ComandosLink.h"

#include <QRegularExpression>

QString TListaVariaveis::TVariavel::Prefixo() const
{
    // Nome "tab" with Indice 3 and Tamanho 4 gives "tab[03][04] = "; unindexed it gives "tab[04] =
    // ".
    return Indexado ? QString::asprintf("%s[%02d][%02d] = ", qPrintable(Nome), Indice, Tamanho)
                    : QString::asprintf("%s[%02d] = ", qPrintable(Nome), Tamanho);
}

void TListaVariaveis::AtualizaTabela()
{
    TAtualizaEsquema e(QStringLiteral("DEPURAR"));
    // A new installation gets the table, so that variables can be described.
    if (!e.criaTabela(QStringLiteral("DEPURAR"),
                      QStringLiteral("CODIGO INTEGER, NOME CHAR(40), ENDERECO INTEGER, TAMANHO INTEGER, "
                                     "\"OFFSET\" INTEGER, LER_BYTES SMALLINT, INDICE CHAR(8), ESTRUTURA CHAR(240), "
                                     "OPCOES CHAR(8)"))) {
        e.adicionaColuna(QStringLiteral("DEPURAR"), QStringLiteral("LER_BYTES"), QStringLiteral("SMALLINT"));
        e.adicionaColuna(QStringLiteral("DEPURAR"), QStringLiteral("INDICE"), QStringLiteral("CHAR(8)"));
        e.adicionaColuna(QStringLiteral("DEPURAR"), QStringLiteral("ESTRUTURA"), QStringLiteral("CHAR(240)"));
        e.adicionaColuna(QStringLiteral("DEPURAR"), QStringLiteral("OPCOES"), QStringLiteral("CHAR(8)"));
    }
    e.conclui();
}

std::vector<TListaVariaveis::Linha> TListaVariaveis::LeTabela()
{
    std::vector<Linha> linhas;
    TXQuery q(QStringLiteral("SELECT * FROM DEPURAR"));
    q.open();
    while (!q.eof()) {
        Linha l;
        l.Codigo = q.field(QStringLiteral("CODIGO")).asInteger();
        // Text fields are trimmed because CHAR columns come back padded with blanks.
        l.Nome = q.field(QStringLiteral("NOME")).asString().trimmed();
        l.Endereco = q.field(QStringLiteral("ENDERECO")).asInteger();
        l.Tamanho = q.field(QStringLiteral("TAMANHO")).asInteger();
        l.Offset = q.field(QStringLiteral("OFFSET")).asInteger();
        l.LerBytes = q.field(QStringLiteral("LER_BYTES")).asInteger();
        l.Indice = q.field(QStringLiteral("INDICE")).asString().trimmed();
        l.Estrutura = q.field(QStringLiteral("ESTRUTURA")).asString().trimmed();
        l.Opcoes = q.field(QStringLiteral("OPCOES")).asString().trimmed();
        linhas.push_back(l);
        q.next();
    }
    return linhas;
}

void TListaVariaveis::Carrega(const std::vector<Linha>& Linhas)
{
    variaveis_.clear();
    // The cursor restarts before the first entry, so the next Passo reads entry 0.
    atual_ = -1;
    static const QRegularExpression contagem(QStringLiteral("\\((\\d+)\\)"));
    for (const Linha& l : Linhas) {
        TVariavel base;
        base.Codigo = l.Codigo;
        base.Nome = l.Nome;
        base.Tamanho = l.Tamanho;
        base.Endereco = l.Endereco;
        base.Offset = l.Offset;
        base.LerBytes = l.LerBytes;
        base.Opcoes = l.Opcoes;
        for (const QString& m : l.Estrutura.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            Membro membro;
            membro.Descricao = m.trimmed();
            // A member takes as many bytes as the number in parentheses, and at least 1: "ptr(2)"
            // takes 2, while "flag" or "x(0)" takes 1.
            const auto r = contagem.match(membro.Descricao);
            if (r.hasMatch())
                membro.Bytes = std::max(1, r.captured(1).toInt());
            membro.Texto = membro.Descricao;
            base.Membros.push_back(membro);
        }
        QList<int> indices;
        for (const QString& i : l.Indice.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int v = i.trimmed().toInt(&ok);
            // Indices that do not parse are skipped; if none parse, the row becomes one unindexed
            // variable.
            if (ok)
                indices << v;
        }
        if (indices.isEmpty()) {
            base.Texto = base.Prefixo();
            variaveis_.push_back(base);
            continue;
        }
        // Each index gets its own copy of the row and its members, so answers for different
        // indices stay apart; index 3 of size 4 at 0x100 is read at 0x10C.
        for (int i : indices) {
            TVariavel v = base;
            v.Indice = i;
            v.Indexado = true;
            v.Texto = v.Prefixo();
            variaveis_.push_back(v);
        }
    }
}

void TListaVariaveis::Passo(bool SerialAberta, const std::function<bool(quint16, quint8, quint8)>& Le)
{
    if (variaveis_.empty())
        return;
    // The cursor wraps: with 3 variables it goes 0, 1, 2, 0, and from -1 it starts at 0.
    atual_ = atual_ + 1 >= int(variaveis_.size()) ? 0 : atual_ + 1;
    // The cursor moves even while the port is closed, so the selection keeps cycling with no
    // reads.
    if (!SerialAberta || !Le)
        return;
    const TVariavel& v = variaveis_[atual_];
    // The casts narrow the address to 16 bits and the count and offset to 8 bits.
    Le(quint16(v.EnderecoLeitura()), quint8(v.LerBytes), quint8(v.Offset));
}

void TListaVariaveis::RecebeVariavelDepuracao(const TBuffer& Buffer)
{
    if (atual_ < 0 || atual_ >= int(variaveis_.size()))
        return;
    // Exige checks the single count byte at offset 6 before it is read.
    Buffer.Exige(6, 1);
    int n = Buffer.LeByte(6);
    // Only what arrived counts.
    while (n > 0 && !Buffer.TemDados(8, n))
        --n;
    TVariavel& v = variaveis_[atual_];
    // Hexa is rebuilt on every reply; it holds the digits run together, while the caption
    // separates bytes with spaces.
    v.Hexa.clear();
    QString legenda;
    for (int i = 0; i < n; ++i) {
        const QString b = QString::asprintf("%02X", Buffer.LeByte(8 + i));
        v.Hexa += b;
        legenda += b + QLatin1Char(' ');
    }
    v.Texto = v.Prefixo() + legenda;
    // Members take consecutive slices of Hexa, two digits per byte, and a member past the data
    // shows "-": members a(2) and b with Hexa "0A0B0C" give "a = 0A0B" and "b = 0C".
    int pos = 0;
    for (Membro& m : v.Membros) {
        const int digitos = 2 * m.Bytes;
        m.Texto = m.Descricao + QStringLiteral(" = ") +
                  (pos + digitos <= v.Hexa.size() ? v.Hexa.mid(pos, digitos) : QStringLiteral("-"));
        pos += digitos;
    }
}
