/*
 * Converts RTTTL ring-tone text into the PBX melody bytes and sends them to the PBX as programming
 * frames. Converte parses the text's three parts and splits each note into one to three (note
 * code, duration) pairs through AdicionaPar, which keeps room for the closing end mark. Pacotes
 * cuts the bytes into frame data. TEnvioMelodia sends those frames one at a time, 500 ms apart,
 * through its Envio callback, and tells the user when the last one has gone.
 */
#include "programming/extcommands/MelodiaRTTTL.h"

#include "core/link/ComandosLink.h"
#include "platform/ErrorGuard.h"
#include "platform/Messages.h"
#include "platform/VekError.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

struct Nota {
    quint8 Codigo = 0;
    const char* Nome = "";
};

// Reads the value after "D=", "O=" or "B=" (up to three characters).
int ValorTempo(const QString& Item, const char* Chave, const char* Falha)
{
    // The key is searched anywhere in the upper-cased item, so "d=4" and "D=4" both match. The
    // value is read from up to three characters after the key, so "b=100" gives 100. A missing key
    // or an unreadable value throws with Falha.
    const QString u = Item.toUpper();
    const int p = u.indexOf(QLatin1String(Chave));
    bool ok = false;
    const int v = p < 0 ? 0 : u.mid(p + 2, 3).toInt(&ok);
    if (p < 0 || !ok)
        throw VekError(QString::fromUtf8(Falha));
    return v;
}

} // namespace

bool TMelodiaRTTTL::AdicionaPar(quint8 Codigo, quint8 Duracao)
{
    // The end mark must always fit after the pairs: past that, the tail of
    // the melody is dropped.
    if (bytes_.size() + 2 + 4 > TamanhoMaximo)
        return false;
    // The size check lets bytes_ grow to 216 bytes (108 pairs). The 109th pair would need 216 + 2
    // + 4 = 222 > 220 bytes.
    bytes_.append(char(Codigo));
    bytes_.append(char(Duracao));
    return true;
}

void TMelodiaRTTTL::Converte(const QString& Texto, QStringList& Valores, QString& Notas)
{
    if (Texto.trimmed().isEmpty())
        throw VekError(QStringLiteral("Não existe toque a ser convertido"));
    // The buffer is cleared only after the empty-text check, so an empty text leaves the previous
    // melody in place.
    bytes_.clear();
    QString texto = Texto;
    // All whitespace is removed before splitting, so spaced text such as "nome : d=4, o=5, b=100 :
    // ..." parses the same way as compact text.
    texto.remove(QRegularExpression(QStringLiteral("\\s")));
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 3)
        throw VekError(QStringLiteral("O toque não possui as 3 partes necessárias \"nome : tempos : notas\"."));
    Valores << QStringLiteral("NOME=") + partes[0];
    const QStringList tempos = partes[1].split(QLatin1Char(','));
    if (tempos.size() != 3)
        throw VekError(QStringLiteral("O toque não possui as 3 tempos necessarios \"d= ,o= ,b= \"."));
    const int d = ValorTempo(tempos[0], "D=", "O toque não possui um  tempo válido \"d= \".");
    const int o = ValorTempo(tempos[1], "O=", "O toque não possui um  tempo válido \"o= \".");
    const int b = ValorTempo(tempos[2], "B=", "O toque não possui um  tempo válido \"b= \".");
    // D, O and B are added to Valores before the zero checks below, so a refusal on b or d still
    // leaves them there.
    Valores << QStringLiteral("D=%1").arg(d) << QStringLiteral("O=%1").arg(o) << QStringLiteral("B=%1").arg(b);
    if (b <= 0)
        throw VekError(QStringLiteral("O toque não possui um  tempo válido \"b= \"."));
    if (d <= 0)
        throw VekError(QStringLiteral("O toque não possui um  tempo válido \"d= \"."));
    // w is the length of a whole note in ms. For example, b=100 gives (60000 / 100) * 4 = 2400.
    const int w = (60000 / b) * 4;

    QString corpo = partes[2];
    if (corpo.endsWith(QLatin1Char(',')))
        corpo.chop(1);
    QStringList notas = corpo.split(QLatin1Char(','));
    if (notas.size() > MaximoNotas) {
        const int resto = int(notas.size()) - MaximoNotas;
        Mensagens().error(QStringLiteral("O limite de (%1) notas por musica foi ultrapassado.\r\nO restante da "
                                         "musica (%2) notas será descartado.")
                              .arg(MaximoNotas)
                              .arg(resto));
        notas = notas.mid(0, MaximoNotas);
    }
    // Each note is read in order as optional duration digits, then letters with '#' or '.', then
    // optional octave digits.
    for (int i = 0; i < notas.size(); ++i) {
        const QString nota = notas[i].trimmed().toUpper();
        int p = 0;
        while (p < nota.size() && nota[p].isDigit())
            ++p;
        const int duracao = p > 0 ? nota.left(p).toInt() : d;
        const int inicioNota = p;
        while (p < nota.size() && (nota[p].isLetter() || nota[p] == QLatin1Char('#') || nota[p] == QLatin1Char('.')))
            ++p;
        QString parteNota = nota.mid(inicioNota, p - inicioNota);
        const int inicioOitava = p;
        while (p < nota.size() && nota[p].isDigit())
            ++p;
        const QString textoOitava = nota.mid(inicioOitava, p - inicioOitava);
        // "8C#6." puts the dot after the octave.
        if (nota.mid(p) == QLatin1String("."))
            parteNota += QLatin1Char('.');
        const int oitava = textoOitava.isEmpty() ? o : textoOitava.toInt();

        static const QString letras = QStringLiteral("CDEFGABP");
        static const quint8 codigos[] = {0, 2, 4, 5, 7, 9, 11, 64};
        static const char* const nomes[] = {"NOTA_DO", "NOTA_RE", "NOTA_MI", "NOTA_FA",
                                            "NOTA_SOL", "NOTA_LA", "NOTA_SI", "NOTA_PAUSA"};
        // The index into "CDEFGABP" selects both the base code and the name. P (pause) has code
        // 64.
        const int letra = parteNota.isEmpty() ? -1 : int(letras.indexOf(parteNota[0]));
        if (letra < 0) {
            // An unreadable last note, such as leftover text after the final comma, ends the loop
            // quietly. Anywhere else it throws.
            if (i == notas.size() - 1)
                break;
            throw VekError(QStringLiteral("A nota \"%1\" é invalida.").arg(nota));
        }
        if (duracao <= 0)
            throw VekError(QStringLiteral("A nota \"%1\" tem duração zero.").arg(nota));
        const bool pausa = letra == 7;
        const bool sustenido = parteNota.size() > 1 && parteNota[1] == QLatin1Char('#');
        int codigo = codigos[letra];
        if (!pausa) {
            if (sustenido)
                ++codigo;
            // The octave offsets are 6 → +12, 7 → +24, 4 → +36, and any other octave adds 0. For
            // example, "8C#6." gives code 0 + 1 + 12 = 13.
            codigo += oitava == 6 ? 12 : oitava == 7 ? 24 : oitava == 4 ? 36 : 0;
        }
        // Continuing the example with w = 2400: 2400 / 8 = 300, and the dot adds 150, giving t =
        // 450 ms. That is u = 90 units of 5 ms, so one pair is made.
        int t = w / duracao;
        if (parteNota.endsWith(QLatin1Char('.')))
            t += t / 2;
        const int u = t / 5;
        if (u > 700) {
            Mensagens().error(QStringLiteral("A nota \"%1\" é muito extensa e não pode ser convertida.").arg(nota));
            continue;
        }
        QList<int> pares;
        // A long note is split because one pair holds at most one byte of duration. For u in
        // 251..500 it becomes two halves of u; above 500 it becomes three parts of t/15 each.
        if (u > 500)
            pares = {t / 15, t / 15, t / 15};
        else if (u > 250)
            pares = {u / 2, u / 2};
        else
            pares = {u};
        const QString nome = QLatin1String(nomes[letra]) + (sustenido ? QStringLiteral("_") : QString()) +
                             (pausa ? QString() : QString::number(oitava));
        for (int duracaoPar : pares) {
            if (!AdicionaPar(quint8(codigo), quint8(duracaoPar)))
                break;
            Notas += QStringLiteral("   ") + nome + QLatin1Char(',') + QString::number(duracaoPar) +
                     QStringLiteral(",\r\n");
        }
    }
    // The end mark is always appended. AdicionaPar has kept 4 bytes free for it.
    bytes_.append(char(64));
    bytes_.append(char(100));
    bytes_.append(char(255));
    bytes_.append(char(255));
}

QList<QByteArray> TMelodiaRTTTL::Pacotes() const
{
    QList<QByteArray> pacotes;
    const int n = int(bytes_.size());
    // At most 220 bytes are converted, so the "08 90" and "08 91" frames together always hold the
    // whole melody.
    pacotes << QByteArray("\x08\x90", 2) + bytes_.left(std::min(n, BytesPorPacote));
    if (n > BytesPorPacote)
        pacotes << QByteArray("\x08\x91", 2) + bytes_.mid(BytesPorPacote);
    pacotes << QByteArray("\xFE\xFF", 2);
    return pacotes;
}

TEnvioMelodia::TEnvioMelodia(Envio Envia, QObject* Pai) : QObject(Pai), envia_(std::move(Envia))
{
    // With no callback given, frames go to the PBX link through EnviaPabx.
    if (!envia_)
        envia_ = [](std::unique_ptr<TBuffer> b) { return EnviaPabx(std::move(b)); };
}

bool TEnvioMelodia::Envia(const TMelodiaRTTTL& Melodia, quint8 EstadoLink)
{
    // A second send is refused while frames of a previous one are still pending.
    if (EstadoLink == 0 || Enviando())
        return false;
    pendentes_ = Melodia.Pacotes();
    Proximo();
    return true;
}

void TEnvioMelodia::Proximo()
{
    // Each call sends the first pending frame with opcode 0x92 and no expected reply. The return
    // value of envia_ is not checked.
    const bool ok = guard(QStringLiteral("Erro ao enviar musica RTTL. Erro: "), [&] {
        auto b = std::make_unique<TBuffer>(false, 0x92);
        const QByteArray dados = pendentes_.takeFirst();
        b->AdicionaBloco(dados.constData(), quint16(dados.size()));
        b->Resposta = TBuffer::SemResposta;
        b->Finaliza();
        envia_(std::move(b));
        if (pendentes_.isEmpty())
            Mensagens().inform(QStringLiteral("A música foi enviada para a central,\r\nverifique através do código *152."));
        else
            QTimer::singleShot(500, this, &TEnvioMelodia::Proximo);
    });
    // On failure the queue is emptied, so Enviando turns false and a new Envia is accepted.
    if (!ok)
        pendentes_.clear();
}
