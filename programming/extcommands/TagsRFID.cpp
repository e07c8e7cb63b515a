/*
 * Moves the building's access tag records between the editing grid's text cells and fixed arrays
 * of TRProgsTagRFID, and builds the dial strings that program them into the door phone.
 * CelulasGrade fills the grid rows. LeGrade reads them back through LeLinha and then lets
 * AnalisaTagsModificadas stamp each working record with a Status against the live copy.
 * EfeProgsRFID turns those statuses, or the whole table in mode 0, into erase and write strings.
 * IniciaEnvio hands that list to TEnvioPorteiro. Edicao is the editable copy and Viva the live
 * one, and every loop covers only the first Linhas records.
 */
#include "programming/extcommands/TagsRFID.h"

#include "core/state/Vek.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"
#include "programming/extcommands/EnvioPorteiro.h"
#include "pbx/ModeloPabx.h"

namespace TagsRFID {

QString SenhaProgramacaoPorteiro()
{
    // This fallback is returned unchanged when there is no Vek object; otherwise it is handed to
    // LeParametroTexto, which may replace it with the stored parameter.
    QString senha = QStringLiteral("9587");
    if (Vek)
        Vek->LeParametroTexto(QStringLiteral("SenhaProgramacaoPorteiro"), senha);
    return senha;
}

namespace {
// Parses through a 64-bit value so that out-of-range numbers are caught by the range check instead
// of wrapping, and surrounding blanks are trimmed first. For example, " 123 " gives 123, while
// "-5", "abc", "" and "2147483648" each throw a VekError naming Campo.
qint32 Le32(const QString& Texto, const char* Campo)
{
    bool ok = false;
    const qint64 v = Texto.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0x7FFFFFFF)
        throw VekError(QStringLiteral("%1 inválido: \"%2\".").arg(QLatin1String(Campo), Texto));
    return qint32(v);
}
}

void LeLinha(TRProgsTagRFID& Tag, const QString& TextoTag, const QString& TextoApto, const QString& Nome)
{
    // A blank tag empties the whole record, even when the apartment or name cells hold text.
    if (TextoTag.trimmed().isEmpty()) {
        Tag.Tag = 0;
        Tag.Apto = 0;
        Tag.Nome.clear();
        Tag.Ativa = 0;
        return;
    }
    // Both numbers are parsed before anything is assigned, so a throw from either leaves the
    // record exactly as it was.
    const qint32 tag = Le32(TextoTag, "Tag");
    // A blank apartment becomes 0 instead of an error.
    const qint32 apto = TextoApto.trimmed().isEmpty() ? 0 : Le32(TextoApto, "Apto");
    Tag.Tag = tag;
    Tag.Apto = apto;
    Tag.Nome = Nome.left(32);
    // A record is active when either number is nonzero, so tag 0 with apartment 5 still counts as
    // active.
    Tag.Ativa = Tag.Tag != 0 || Tag.Apto != 0;
}

QString TextoApto(const TRProgsTagRFID& Tag)
{
    return Tag.Apto == 0 || Tag.Apto == -1 ? QString() : QString::number(Tag.Apto);
}

QStringList TitulosGrade()
{
    return {QStringLiteral("Pos"), QStringLiteral("Tag"), QStringLiteral("Apto"), QStringLiteral("Nome do Usuario"),
            QStringLiteral("Status")};
}

QStringList CelulasGrade(const TRProgsTagRFID& Tag, int Indice)
{
    // The position is zero-padded to at least two digits, so 7 gives "07" and 123 stays "123". The
    // Status cell at index 4 is left empty here.
    QStringList celulas{QStringLiteral("%1").arg(Indice, 2, 10, QLatin1Char('0')), {}, {}, {}, {}};
    if (Tag.Ativa) {
        celulas[1] = QString::number(Tag.Tag);
        celulas[2] = TextoApto(Tag);
        celulas[3] = Tag.Nome;
    }
    return celulas;
}

bool LeGrade(std::array<TRProgsTagRFID, Pabx::Tags>& Edicao, const std::array<TRProgsTagRFID, Pabx::Tags>& Viva,
             const std::function<QStringList(int)>& Celulas)
{
    QString erro;
    for (int i = 0; i < Linhas; ++i) {
        QStringList c = Celulas(i);
        // Pads short rows so that c[0]..c[2] exist; missing cells read as blank.
        while (c.size() < 3)
            c << QString();
        // Each row is parsed on its own, so one bad row keeps its old record while the rows after
        // it are still read. Only the first error message is kept.
        try {
            LeLinha(Edicao[i], c[0], c[1], c[2]);
        } catch (const VekError& e) {
            if (erro.isEmpty())
                erro = e.message();
        }
    }
    if (!erro.isEmpty())
        Mensagens().error(QStringLiteral("Erro ao atualizar lista programação usuarios acesso.\r\nErro: ") + erro);
    // Statuses are recomputed even after an error, using whatever records were read.
    return AnalisaTagsModificadas(Edicao, Viva);
}

bool AnalisaTagsModificadas(std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                            const std::array<TRProgsTagRFID, Pabx::Tags>& Viva)
{
    bool alguma = false;
    for (int i = 0; i < Linhas; ++i) {
        TRProgsTagRFID& e = Edicao[i];
        const TRProgsTagRFID& v = Viva[i];
        // The apartment is compared only when the edited tag is nonzero, and the name is never
        // compared. For example, Viva {100, apto 5} against Edicao {100, apto 6} gives "Alterada";
        // Edicao tag 0 gives "Apagada"; Viva tag 0 against Edicao 200 gives "Nova".
        const bool difere = e.Tag != v.Tag || (e.Tag != 0 && e.Apto != v.Apto);
        if (!difere) {
            // Clears any status left by an earlier analysis, so rows that match again lose their
            // mark.
            e.Status.clear();
            continue;
        }
        alguma = true;
        e.Status = v.Tag == 0   ? QStringLiteral("Nova")
                   : e.Tag == 0 ? QStringLiteral("Apagada")
                                : QStringLiteral("Alterada");
    }
    return alguma;
}

QChar CaractereVerificador(const QString& Texto)
{
    // Offsets the digit from '0', so a check digit of 3 yields the character '3'.
    return QChar('0' + DigitoVerificador(Texto));
}

QStringList EfeProgsRFID(int Modo, const std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                         const std::array<TRProgsTagRFID, Pabx::Tags>& Viva, const QString& Senha)
{
    // The first entry is the password framed by '#'; IniciaEnvio treats a list of just this entry
    // as nothing to send.
    QStringList lista{QStringLiteral("#") + Senha + QStringLiteral("#")};
    if (Modo == 0) {
        const MsgButton r = Mensagens().askDefault(
            QStringLiteral("Esta operação ira apagar todas as Tags existentes no porteiro e reprogramá-las!\r\nA "
                           "operação pode demorar vários minutos! Velocidade = 10 Tags por minuto.\r\nTem certeza "
                           "que deseja continuar?"),
            MsgKind::Confirmation, MsgButton::Yes | MsgButton::No, MsgButton::No);
        // Any answer but Yes returns the password entry alone, so nothing is sent.
        if (r != MsgButton::Yes)
            return lista;
        // The erase-all entry comes before all the write entries.
        lista << QStringLiteral("59*#");
    } else {
        for (int i = 0; i < Linhas; ++i) {
            const QString& s = Edicao[i].Status;
            if (s == QLatin1String("Apagada") || s == QLatin1String("Alterada")) {
                // Erasing uses the live tag number, which is the one stored in the door phone. For
                // live tag 1234 the entry is "50", then "1234", then its check character, then
                // '#'.
                const QString tag = QString::number(Viva[i].Tag);
                lista << QStringLiteral("50") + tag + CaractereVerificador(tag) + QLatin1Char('#');
            }
        }
    }
    for (int i = 0; i < Linhas; ++i) {
        const TRProgsTagRFID& t = Edicao[i];
        // Mode 0 writes every nonzero tag. Mode 1 writes only the rows with a status; "Apagada"
        // rows already have tag 0 and are skipped by the first test.
        if (t.Tag == 0 || (Modo == 1 && t.Status.isEmpty()))
            continue;
        // For apartment 12 and tag 345 the text is "12*345" and the entry is "53", then "12*345",
        // then its check character, then '#'. Apartment 0 or -1 gives "*345".
        const QString texto = TextoApto(t) + QLatin1Char('*') + QString::number(t.Tag);
        lista << QStringLiteral("53") + texto + CaractereVerificador(texto) + QLatin1Char('#');
    }
    // "*D" always closes the list, after all erase and write entries.
    lista << QStringLiteral("*D");
    return lista;
}

bool IniciaEnvio(TEnvioPorteiro& Envio, int Modo, const std::array<TRProgsTagRFID, Pabx::Tags>& Edicao,
                 const std::array<TRProgsTagRFID, Pabx::Tags>& Viva, const QString& Senha,
                 const QString& NumeroPorteiro)
{
    // Checked before building the list, so the mode 0 confirmation is not asked when no door phone
    // is selected.
    if (NumeroPorteiro.trimmed().isEmpty()) {
        Mensagens().inform(QStringLiteral("É necessário selecionar um porteiro para programação das Tags\r\n"));
        return false;
    }
    bool iniciado = false;
    // iniciado stays false unless Envio.Inicia is reached and returns true.
    guard(QStringLiteral("Erro ao efetuar programações do porteiro.\r\nErro: "), [&] {
        const QStringList lista = EfeProgsRFID(Modo, Edicao, Viva, Senha);
        // A list of one entry only arises when the mode 0 question was refused.
        if (lista.size() <= 1)
            return;
        Mensagens().inform(QStringLiteral("Essa programação será enviada diretamente para o porteiro através de "
                                          "ligação\r\ncom o ramal VEK, para isso retire o ramal VEK do gancho e "
                                          "clique OK."));
        iniciado = Envio.Inicia(lista, NumeroPorteiro);
    });
    return iniciado;
}

}
