/*
 * Backs the firmware update wizard: one table ties each device-list entry to its chip family, and
 * the flashing command, the file check and the wizard texts are built from it. NomeDispositivo and
 * ChipDispositivo read that table by list index, and Gravacao uses ChipDispositivo to pick
 * lpc21isp or stm32flash and their arguments. ValidaHex walks the whole file line by line, reading
 * hex pairs with Hex2, and stops at the first bad record or missing end record.
 */
#include "programming/extcommands/AtualizacaoFirmware.h"

#include <QList>

namespace AtualizacaoFirmware {

namespace {

// One row of the device list; the row's position in Entradas is the index the wizard and
// DispositivoDoModelo use.
struct Entrada {
    const char* nome;
    Chip chip;
};

// Exactly Dispositivos rows, in list order. DispositivoDoModelo returns positions 6, 13 and 14, so
// reordering rows changes which entry a connected PBX selects.
const Entrada Entradas[Dispositivos] = {
    {"Central compacta (LPC2136)", Chip::LPC2136Parcial},
    {"Central série 1 (LPC2136)", Chip::LPC2136},
    {"Central série 2 (LPC2136)", Chip::LPC2136},
    {"Central série 3 (LPC2136)", Chip::LPC2136},
    {"Porteiro (LPC2103)", Chip::LPC2103},
    {"Porteiro com display (LPC2103)", Chip::LPC2103},
    {"Central Flex (STM32F4)", Chip::STM32F4},
    {"Vídeo porteiro (STM32F1)", Chip::STM32F1},
    {"Vídeo porteiro colorido (STM32F1)", Chip::STM32F1},
    {"Porteiro Zet7 (STM32F0)", Chip::STM32F0},
    {"Porteiro Zet7 com teclado (STM32F0)", Chip::STM32F0},
    {"Controle de acesso (STM32F0)", Chip::STM32F0},
    {"Leitor RFID (STM32F0)", Chip::STM32F0},
    {"Central 48 portas (STM32F4)", Chip::STM32F4},
    {"Central compacta nova geração (STM32F4)", Chip::STM32F4},
};

// Ok only accumulates: once any read fails it stays false, so callers can read many pairs and test
// it once. A pair cut short by the line's end fails to parse and clears Ok.
int Hex2(const QByteArray& Linha, int Posicao, bool& Ok)
{
    bool ok = false;
    const int v = Linha.mid(Posicao, 2).toInt(&ok, 16);
    Ok = Ok && ok;
    return v;
}

}

QString NomeDispositivo(int Indice)
{
    return Indice >= 0 && Indice < Dispositivos ? QString::fromUtf8(Entradas[Indice].nome) : QString();
}

Chip ChipDispositivo(int Indice)
{
    // An out-of-range index falls back to LPC2136, so Gravacao still yields lpc21isp arguments for
    // it rather than an empty program.
    return Indice >= 0 && Indice < Dispositivos ? Entradas[Indice].chip : Chip::LPC2136;
}

int DispositivoDoModelo(quint8 Modelo)
{
    switch (Modelo) {
    case 0x20:
    case 0x25: return 14;
    case 0x21:
    case 0x22:
    case 0x23: return 6;
    case 0x24:
    case 0x26: return 13;
    default: return -1;
    }
}

// Steps 0 to 4 have text; any other value returns an empty string.
QString TextoPasso(int Passo)
{
    switch (Passo) {
    case 0:
        return QStringLiteral(
            "Para atualizar o firmware realize os passos descritos abaixo: \r\n"
            "1 - Desligue o equipamento;\r\n"
            "2 - Mude o jumper de atualização de firmware para a posição de gravação (no porteiro com teclado, "
            "mantenha pressionadas as teclas de programação por 3 segundos);\r\n"
            "3 - Ligue o equipamento;\r\n"
            "4 - Escolha o modelo do equipamento na lista;\r\n"
            "5 - Pressione \"Avançar\" e escolha o arquivo de atualização (*.hex).");
    case 1: return QStringLiteral("Continuando a atualização: \r\nPressione \"Avançar\".");
    case 2:
        return QStringLiteral("Continuando a atualização: \r\nPressione \"Atualizar\" e aguarde: a gravação leva "
                              "alguns minutos. O andamento e as mensagens do programa de gravação aparecem abaixo.");
    case 3:
        return QStringLiteral("Para concluir a atualização: \r\n1 - Desligue o equipamento;\r\n"
                              "2 - Volte o jumper para a posição normal;\r\n3 - Ligue o equipamento.");
    case 4:
        return QStringLiteral("Para verificar a atualização: \r\nConfira se as lâmpadas voltaram a piscar e conecte "
                              "o programa novamente.");
    default: return {};
    }
}

// Automatico only chooses item 2: whether the equipment is on, or the jumper position and power-up
// order.
QString TextoFalha(const QString& Motivo, bool Automatico, const QString& Porta)
{
    QString t = QStringLiteral("A atualização não foi concluída: ") + Motivo + QStringLiteral("\r\n\r\nVerifique:\r\n") +
                QStringLiteral("1 - Se o cabo está ligado à porta ") + Porta +
                QStringLiteral(" e se nenhum outro programa está usando essa porta;\r\n");
    if (Automatico)
        t += QStringLiteral("2 - Se o equipamento está ligado;\r\n");
    else
        t += QStringLiteral("2 - Se o jumper está na posição de gravação e o equipamento foi ligado depois de mudá-lo;\r\n");
    t += QStringLiteral("3 - Se o modelo escolhido na lista é o do equipamento.\r\n"
                        "Depois pressione \"Atualizar\" para tentar de novo.");
    return t;
}

QString ValidaHex(const QByteArray& Conteudo)
{
    // Trimming each line accepts both LF and CRLF endings. numero counts blank lines too, so the
    // messages give the line number as seen in an editor.
    const QList<QByteArray> linhas = Conteudo.split('\n');
    bool fim = false;
    int numero = 0, registros = 0;
    for (QByteArray linha : linhas) {
        ++numero;
        linha = linha.trimmed();
        if (linha.isEmpty())
            continue;
        if (fim)
            return QStringLiteral("Linha %1: dados depois do registro final.").arg(numero);
        if (linha.at(0) != ':')
            return QStringLiteral("Linha %1: não é um registro Intel HEX.").arg(numero);
        bool ok = true;
        const int n = Hex2(linha, 1, ok);
        // A record needs 11 characters (":", count, 4 address digits, type, checksum) plus two per
        // data byte. For example, count 0x10 needs 43 characters.
        if (!ok || linha.size() < 11 || linha.size() != 11 + 2 * n)
            return QStringLiteral("Linha %1: registro incompleto.").arg(numero);
        // All bytes after ":", checksum included, must sum to 0 modulo 256. For example,
        // ":00000001FF" gives 0x00+0x00+0x00+0x01+0xFF = 0x100, whose low byte is 0.
        int soma = 0;
        for (int p = 1; p < linha.size(); p += 2)
            soma += Hex2(linha, p, ok);
        if (!ok)
            return QStringLiteral("Linha %1: caracteres que não são hexadecimais.").arg(numero);
        if ((soma & 0xFF) != 0)
            return QStringLiteral("Linha %1: soma de verificação errada.").arg(numero);
        const int tipo = Hex2(linha, 7, ok);
        // Types 00 to 05 are accepted; the pair at position 7 always exists because the length was
        // checked above.
        if (tipo > 5)
            return QStringLiteral("Linha %1: tipo de registro %2 desconhecido.").arg(numero).arg(tipo);
        ++registros;
        // Only a type 01 record sets fim. Any non-blank line after it is refused on the next pass.
        fim = tipo == 1;
    }
    if (registros == 0)
        return QStringLiteral("O arquivo não contém registros Intel HEX.");
    if (!fim)
        return QStringLiteral("O arquivo está incompleto: falta o registro final.");
    return {};
}

Gravador Gravacao(int Indice, const QString& Porta, const QString& Arquivo, bool BaixaVelocidade)
{
    // The speed choice reaches only the STM32 families. The LPC families always use their own
    // fixed argument values.
    const QString velocidade = BaixaVelocidade ? QStringLiteral("9600") : QStringLiteral("115200");
    switch (ChipDispositivo(Indice)) {
    case Chip::LPC2136Parcial:
    case Chip::LPC2136:
        return {QStringLiteral("lpc21isp"),
                {QStringLiteral("-hex"), Arquivo, Porta, QStringLiteral("19200"), QStringLiteral("20000")}};
    case Chip::LPC2103:
        return {QStringLiteral("lpc21isp"),
                {QStringLiteral("-hex"), Arquivo, Porta, QStringLiteral("14400"), QStringLiteral("3579")}};
    case Chip::STM32F4:
    case Chip::STM32F1:
    case Chip::STM32F0:
        return {QStringLiteral("stm32flash"),
                {QStringLiteral("-b"), velocidade, QStringLiteral("-w"), Arquivo, QStringLiteral("-v"),
                 QStringLiteral("-g"), QStringLiteral("0x0"), Porta}};
    }
    // Reached only for a Chip value outside the enumerators; the result has an empty Programa.
    return {};
}

}
