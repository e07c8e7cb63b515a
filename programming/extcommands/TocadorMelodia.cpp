/*
 * Plays a byte-coded melody one note per QTimer tick. Toca loads the bytes and starts the timer.
 * Each Passo releases the key held in tecla_, decodes the next two-byte pair at posicao_ through
 * Notas, presses the new key through the Servicos callbacks, and sets the timer interval to the
 * note's duration. When no pair decodes, Para stops the timer and Terminou is emitted.
 */
#include "programming/extcommands/TocadorMelodia.h"

#include "platform/Messages.h"
#include "programming/extcommands/MelodiaRTTTL.h"

#include <cmath>

QList<TNotaMelodia> TTocadorMelodia::Notas(const QByteArray& Bytes)
{
    QList<TNotaMelodia> notas;
    // The condition i + 1 < size drops a trailing odd byte.
    for (qsizetype i = 0; i + 1 < Bytes.size(); i += 2) {
        const quint8 codigo = quint8(Bytes[i]), duracao = quint8(Bytes[i + 1]);
        if (codigo == 255 || duracao == 255)
            break;
        // The duration is in 5 ms units, so a duration byte of 20 lasts 100 ms.
        TNotaMelodia n{codigo, duracao, -1, 0, duracao * 5};
        if (codigo != Pausa) {
            // Code 21 maps to key 69, which gives 440 Hz.
            n.Tecla = codigo + 48;
            n.Frequencia = FrequenciaTecla(n.Tecla);
        }
        notas << n;
    }
    return notas;
}

double TTocadorMelodia::FrequenciaTecla(int Tecla)
{
    // Twelve keys double the frequency, so key 81 gives 880 Hz and key 57 gives 220 Hz.
    return 440.0 * std::pow(2.0, (Tecla - 69) / 12.0);
}

TTocadorMelodia::TTocadorMelodia(Servicos S, QObject* Pai) : QObject(Pai), s_(std::move(S))
{
    timer_.setInterval(IntervaloInicial);
    connect(&timer_, &QTimer::timeout, this, &TTocadorMelodia::Passo);
}

bool TTocadorMelodia::Parado() const
{
    if (!Tocando())
        return true;
    Mensagens().warn(QStringLiteral("A música está tocando, pressione \"Stop\"\r\npara realizar essa operação."));
    return false;
}

bool TTocadorMelodia::TemMelodia(const TMelodiaRTTTL& Melodia)
{
    if (!Melodia.Bytes().isEmpty())
        return true;
    Mensagens().warn(QStringLiteral("Não existe nenhuma musica convertida na tela\r\nAbra e converte um arquivo *.rtl"));
    return false;
}

bool TTocadorMelodia::Toca(const TMelodiaRTTTL& Melodia)
{
    if (!Parado() || !TemMelodia(Melodia))
        return false;
    bytes_ = Melodia.Bytes();
    posicao_ = 0;
    if (s_.Lista)
        s_.Lista(QString());
    timer_.setInterval(IntervaloInicial);
    timer_.start();
    return true;
}

void TTocadorMelodia::Para()
{
    timer_.stop();
    Solta();
    posicao_ = 0;
}

void TTocadorMelodia::Solta()
{
    if (tecla_ >= 0 && s_.Solta)
        s_.Solta(tecla_);
    tecla_ = -1;
}

void TTocadorMelodia::Passo()
{
    Solta();
    // At the end of the bytes, or at an end mark, this yields no note and the melody finishes.
    const QList<TNotaMelodia> nota = Notas(bytes_.mid(posicao_, 2));
    if (nota.isEmpty()) {
        Para();
        emit Terminou();
        return;
    }
    const TNotaMelodia& n = nota.front();
    posicao_ += 2;
    if (n.Tecla >= 0) {
        tecla_ = n.Tecla;
        if (s_.Pressiona)
            s_.Pressiona(n, Velocidade);
    }
    // The next tick, which releases this key, comes after the note's own duration.
    timer_.setInterval(n.DuracaoMs);
    if (s_.Lista)
        s_.Lista(QString::number(n.Codigo) + QLatin1Char(',') + QString::number(n.Duracao));
}
