/*
 * Holds the calls window's rules that need no window: reading the typed extension filter, choosing
 * a number to dial, gating recordings, exporting the filtered log as fixed-width text and
 * recomputing destinations. The export and the recompute both build their SELECT through
 * consultaFiltrada, so they walk the same rows the list shows for the same filter and day.
 * Extension and number texts for the export come from the caller's functions.
 */
#include "terminal/chamadasdb/RegrasChamadasDB.h"
#include "core/db/BancoDados.h"
#include "core/db/XQuery.h"
#include "platform/Clock.h"
#include "core/users/Permissoes.h"
#include "core/users/Usuario.h"
#include "platform/VekError.h"
#include "programming/NumeracaoPabx.h"
#include "contactlist/ListaContatos.h"
#include "calls/Chamada.h"
#include "calls/FiltroChamadas.h"
#include "billing/classify/ClassificaChamada.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringEncoder>

void DefineRamalFiltro(const QString& texto, TRConfChamadas& f)
{
    // The logical text is cleared first, so a PBX extension or an empty text never keeps an older
    // logical filter; 0xFFFF in ExibirRamal means no physical extension.
    f.ExibirRamalLogico.clear();
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        f.ExibirRamal = 0xFFFF;
        return;
    }
    const quint16 indice = RamalFisico(t);
    // Only a text that RamalFisico resolves to a valid extension filters by extension; any other
    // text becomes a logical number cut to 10 characters.
    if (indice != 0xFFFF && RamalValido(indice)) {
        f.ExibirRamal = indice;
    } else {
        f.ExibirRamalLogico = t.left(10);
        f.ExibirRamal = 0xFFFF;
    }
}

QString NumeroParaDiscar(const QString& numero)
{
    const QString n = numero.trimmed().left(22);
    if (n.isEmpty())
        return {};
    const TContato* contato = ListaContatos().LocalizaTelefone(n, false, -1);
    int indice = -1;
    // A number found among the contacts is dialled by that contact's dialling text; when
    // VerificaTelefone rejects the phone, nothing is dialled rather than falling back to the raw
    // number.
    if (contato && LocalizaTelefoneContato(contato, n, indice)) {
        if (!TListaContatos::VerificaTelefone(contato, indice))
            return {};
        return TextoDiscagem(PegaTelefoneContato(contato, indice));
    }
    // Otherwise only the lengths 7, 8, 12 and 13 are dialled as they stand: a 10-character number
    // gives an empty result.
    switch (n.size()) {
    case 7: case 8: case 12: case 13: return n;
    default: return {};
    }
}

bool PodeAcessarGravacao(const TUsuario* u, const LinhaChamadaDB& l)
{
    if (!u)
        return LivreSemLogon();
    if (u->Categoria == CategoriaAdministrador)
        return true;
    // A user with no extension is refused here, even on a call whose Ramal or RamalA holds
    // RamalNenhum.
    return u->Ramal != RamalNenhum && (l.Ramal == u->Ramal || l.RamalA == u->Ramal);
}

namespace {

QString ajusta(const QString& texto, int largura)
{
    // Cuts or pads with spaces to exactly largura characters so every column starts at a fixed
    // place: "12345" at width 3 gives "123", "ab" gives "ab ".
    return texto.left(largura).leftJustified(largura, QLatin1Char(' '));
}

// SELECT colunas FROM CHAMADAS under a calls-window filter, values bound.
void consultaFiltrada(TXQuery& q, const QString& colunas, const TRConfChamadas& filtro, const QDate& hoje)
{
    QString texto;
    QVariantMap valores;
    MontaFiltroChamadas(filtro, hoje, texto, valores);
    q.setSQL(QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM CHAMADAS") + texto);
    LigaValoresFiltro(q, valores);
}

} // namespace

void SalvaListaChamadas(const QString& arquivo, const TRConfChamadas& filtro, const QDate& hoje,
                        const std::function<QString(quint16)>& nomeRamal,
                        const std::function<QString(const QString&)>& nomeNumero)
{
    // QSaveFile writes to a temporary and replaces the target only on commit, so a failure partway
    // leaves any earlier file as it was.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(arquivo, f.errorString()));
    if (!BancoAberto()) {
        f.commit();
        throw VekError(QStringLiteral("Erro ao acessar o banco de dados.\r\nO banco de dados não está aberto!"));
    }
    TXQuery q;
    consultaFiltrada(q, QStringLiteral("TIPO,RAMAL,RAMALA,TRONCO,NUMERO,DATA,HORA,DURACAO"), filtro, hoje);
    q.open();
    QStringEncoder ansi("windows-1252", QStringConverter::Flag::Stateless);
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const auto linha = [&](const QStringList& campos) {
        // Widths of the seven columns in order: description, extension, trunk, number, date,
        // start, duration; fields are joined by single spaces.
        static const int larguras[] = {13, 13, 3, 23, 12, 10, 10};
        QStringList c;
        for (int i = 0; i < campos.size(); ++i)
            c << ajusta(campos[i], larguras[i]);
        const QByteArray bytes = ansi.encode(c.join(QLatin1Char(' ')) + QStringLiteral("\r\n"));
        if (f.write(bytes) != bytes.size())
            throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(arquivo, f.errorString()));
    };
    // The header is written only when a row exists, which is what makes an empty list an empty
    // file.
    if (!q.eof())
        linha({QStringLiteral("Descrição:"), QStringLiteral("Ramal:"), QStringLiteral("L:"), QStringLiteral("Número:"),
               QStringLiteral("Data:"), QStringLiteral("Início:"), QStringLiteral("Duração:")});
    for (; !q.eof(); q.next()) {
        const int tipo = q.field(0).asInteger();
        // A null trunk reads as 255 and prints empty; other trunks print one-based, so trunk 0
        // prints "1".
        const int tronco = q.field(3).isNull() ? 255 : q.field(3).asInteger();
        // A type outside NomesTiposChamada prints an empty description.
        linha({tipo >= 0 && tipo < NomesTiposChamada.size() ? NomesTiposChamada[tipo] : QString(),
               nomeRamal(quint16(q.field(1).asInteger())),
               tronco == 255 ? QString() : QString::number(tronco + 1),
               nomeNumero(q.field(4).asString().trimmed()),
               br.toString(q.field(5).asDate(), QStringLiteral("dd/MM/yyyy")),
               q.field(6).asTime().toString(QStringLiteral("HH:mm:ss")),
               QTime(0, 0).addSecs(q.field(7).asInteger()).toString(QStringLiteral("HH:mm:ss"))});
    }
    if (!f.commit())
        throw VekError(QStringLiteral("Erro ao gravar \"%1\": %2").arg(arquivo, f.errorString()));
}

int RecalculaDestinos(const TRConfChamadas& filtro, const QDate& hoje, const std::function<void(int)>& progresso)
{
    TXQuery conta;
    consultaFiltrada(conta, QStringLiteral("COUNT(*)"), filtro, hoje);
    conta.open();
    // The count serves only the progress percent.
    const int total = conta.field(0).asInteger();
    conta.close();
    TXQuery q;
    consultaFiltrada(q, QStringLiteral("*"), filtro, hoje);
    int feitas = 0;
    int mudadas = 0;
    const QDateTime agora = Clock::now();   // each row sets the call's times
    for (q.open(); !q.eof(); q.next()) {
        try {
            TChamada c(agora);
            c.CarregaDaConsulta(q);
            // Only calls with a trunk get a destination; DefineDestino works from the category
            // already stored in the row.
            if (c.Tronco != 255) {
                const QString antes = c.Destino;
                DefineDestino(c);
                // Only a changed destination is written back, so unchanged rows cost no update.
                if (c.Destino != antes) {
                    c.SalvaDestino();
                    ++mudadas;
                }
            }
        } catch (const VekError&) {
            // The row is left as it was.
        }
        // Failed rows are counted too, so the percent reaches 100 at the end: 50 of 200 rows gives
        // 25.
        ++feitas;
        // With a total of zero no progress is reported, which also avoids dividing by zero.
        if (progresso && total > 0)
            progresso(feitas * 100 / total);
    }
    return mudadas;
}
