#pragma once
#include <QtGlobal>

// Call recording and voice mail (subkey "\Voz").
struct TRConfVoz {
    bool SalvarSaintes = false;
    bool SalvarEntrantes = false;
    bool SalvarInternas = false;
    bool SalvarConsultas = false;
    bool SalvarArquivos = true;  // recordings kept as files
    int Duracao = 180;           // longest recording, seconds
    int Qualidade = 1;           // 0-3
    bool VoiceMail = false;
    int Toques = 5;              // rings before voice mail
    int DuracaoVM = 15;          // longest voice-mail message, seconds
    int MixerID = -1;
    int PlayID = -1;
    int RecID = -1;
    int VolumeID = -1;
    int AltaVozID = -1;
    int GravacaoID = -1;
    int AuxID = -1;
    quint8 MudoVolume = 0;
    quint8 MudoAltaVoz = 1;
    quint8 MudoGravacao = 0;
    int Volume = -1;             // -1: not set
    int VolAltaVoz = -1;
    int VolGravacao = -1;

    bool operator==(const TRConfVoz&) const = default;
};
