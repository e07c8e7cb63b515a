#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_link_receive: real frames of the PBX link
and of the station network, each behind the mode byte the target reads."""
import os
import sys

DESTINO = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'fuzz', 'fuzz_link_receive')


def checksum(b):
    n = (len(b) + 2 - 2) % 256
    s = sum(x + 255 for x in b[:n])
    return [(65535 - s % 65536) >> 8, (65535 - s % 65536) & 255]


def curto(opcode, dados):
    b = [0xFA, len(dados) + 5, opcode] + list(dados)
    return bytes(b + checksum(b))


def texto16(t):
    b = t.encode('cp1252')[:15]
    return list(b) + [0] * (16 - len(b))


def estendido(opcode, dados, origem, destino=''):
    n = 4 + len(dados) + 32 + 2
    b = [0xFB, n >> 8, n & 255, opcode] + list(dados) + texto16(origem) + texto16(destino)
    s = sum(x + 255 for x in b[:(n - 2) % 256])
    c = 65535 - s % 65536
    return bytes(b + [c >> 8, c & 255])


# Mode: bits 0-1 way in (0 serial, 1 PBX datagram, 2 station datagram, 3 all),
# bits 2-3 what the queue waits for (0 answer 0x81, 1 0x83 of 0x9F, 2 0x83, 3 nothing).
SEMENTES = {
    'conexao': (0x00, curto(0x81, [0x23, 5, 15, 0, 0, 100, 0, 1, 1, 0x23])),
    'conexao_v2': (0x00, curto(0x81, [0x10, 2, 7, 0, 0, 1, 0, 4, 1, 0x24])),
    'conexao_curta': (0x00, curto(0x81, [0x23, 5])),
    'confirma_instalado': (0x04, curto(0x83, [1])),
    'confirma_nao_instalado': (0x04, curto(0x83, [0])),
    'confirma': (0x08, curto(0x83, [1])),
    'confirma_vazia': (0x08, curto(0x83, [])),
    'bina': (0x0C, curto(0x93, [2, 0x03, 0x34, 0x45, 0x56, 0x6F, 0xFF])),
    'bina_tronco_16': (0x0C, curto(0x93, [16, 0x12, 0x3F])),
    'estado_ramal': (0x0C, curto(0x96, [3, 0, 0, 255, 0, 0, 0, 0, 0, 0, 5, 0, 0, 255, 255])),
    'estado_terminal': (0x0C, curto(0x21, [1] * 40)),
    'troncos': (0x0C, curto(0x95, [0, 1, 2, 3] * 4)),
    'bilhete': (0x0C, curto(0xA5, [2] + list(range(60)))),
    'evento': (0x0C, curto(0x9A, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])),
    'enlaces': (0x0C, curto(0xB0, [8, 0xF0])),
    'dump': (0x0C, curto(0x91, [79] + [0] * 200)),
    'relogio': (0x0C, curto(0x82, [31, 12, 33, 7, 23, 59, 58])),
    'sem_dono': (0x0C, curto(0x84, [0])),
    'checksum_errado': (0x00, curto(0x81, [0x23, 5, 15, 0, 0, 100, 0, 1, 1, 0x23])[:-1] + b'\x00'),
    'tamanho_impossivel': (0x00, bytes([0xFA, 0x02, 0xFA, 0x03]) + curto(0x81, [0x23, 5, 15, 0, 0, 1, 0, 1, 1, 0x23])),
    'lixo_e_quadros': (0x0F, b'\x00\x11\xfb' + curto(0x96, [1, 2]) + b'\xfa' + curto(0xA6, [1, 4, 0])),
    'datagrama_pabx': (0x01, curto(0x81, [0x23, 5, 16, 0, 0, 1, 0, 1, 0, 0x23])),
    'datagrama_cortado': (0x01, curto(0x9A, [1] * 20)[:10]),
    'estacao': (0x02, estendido(0xA0, [1, 5, 0] + list(b'ola') + [0], '10.0.0.7')),
    'estacao_para_outra': (0x02, estendido(0xA0, [1], '10.0.0.7', '10.0.0.8')),
    'estacao_com_quadro_pabx': (0x02, estendido(0x94, [7, 0, 255], '10.0.0.7')),
    'estacao_longa': (0x02, estendido(0xA0, list(range(256)) * 3, '10.0.0.7')),
    'estacao_tamanho_impossivel': (0x02, bytes([0xFB, 0x04, 0x01, 0xA0]) + estendido(0xA0, [2], '10.0.0.7')),
    'tudo': (0x03, curto(0x83, [1]) + estendido(0xA0, [3], '10.0.0.7')),
}


def main():
    os.makedirs(DESTINO, exist_ok=True)
    for nome, (modo, quadro) in SEMENTES.items():
        with open(os.path.join(DESTINO, nome), 'wb') as f:
            f.write(bytes([modo]) + quadro)
    return 0


if __name__ == '__main__':
    sys.exit(main())
