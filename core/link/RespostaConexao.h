#pragma once
#include <QString>
#include <QtGlobal>

// What the PBX says of itself in its connection answer (0x81).
struct TRespostaConexao {
    quint8 Modelo = 0;
    quint8 VersaoMaior = 0;
    quint8 VersaoMenor = 0;
    quint16 Build = 0;
    quint16 VersaoProgramacoes = 0;   // 4: the PBX works in interconnection
    quint8 Instalado = 0;             // 1: this station is installed on an extension
    QString VersaoSoftware;           // firmware text
};

// Takes the answer into the live PBX record and applies the model's capacities.
void AplicaConexao(const TRespostaConexao& Resposta);
// The last answer taken.
const TRespostaConexao& UltimaConexao();
