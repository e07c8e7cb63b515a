#pragma once

// Local video capture (subkey "\Video").
struct TRConfVideo {
    bool Ativo = false;
    int Dispositivo = -1;
    int Fonte = 0;
    int Resolucao = 0;
    int Frames = 15;             // per second
    int Codec = 0;
    bool SalvarArquivos = true;  // snapshots kept as files

    bool operator==(const TRConfVideo&) const = default;
};
