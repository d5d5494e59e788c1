-- The dealer's order server: the tables the program reads and writes on the remote MariaDB
-- (or MySQL) database set under "guncelleme" in the program's settings. Running this file
-- again changes nothing. Column names are a wire format shared with the vehicles' side; keep
-- them as they are.
--   mariadb -u ROOT -p DATABASE < order_server.sql

-- The dealer's own account on the order service, one row per installation's customer number.
CREATE TABLE IF NOT EXISTS internet_kullanicilar (
  musteri_no         VARCHAR(50)  NOT NULL,
  internet_kullanici VARCHAR(50)  NOT NULL DEFAULT '',
  internet_sifre     VARCHAR(100) NOT NULL DEFAULT '',
  PRIMARY KEY (musteri_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- One login per delivery vehicle: the dealer's customer number and the vehicle's account
-- number in his program (`hesaplar.hesap_no`). `durum` is set by the service: "1" active.
CREATE TABLE IF NOT EXISTS internet_araclar (
  musteri_no    VARCHAR(50)  NOT NULL,
  Kullanici_no  INT          NOT NULL,
  kullanici_adi VARCHAR(50)  NOT NULL DEFAULT '',
  sifre         VARCHAR(100) NOT NULL DEFAULT '',
  arac_adi      VARCHAR(50)  NOT NULL DEFAULT '',
  durum         VARCHAR(1)   NOT NULL DEFAULT '0',
  UNIQUE KEY uq_internet_araclar (musteri_no, Kullanici_no)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Order lines sent to vehicles. `verildi`: "H" sent, "E" delivered (written by the vehicle,
-- with `alinan` and `teslim_saati`), "T" taken back into the dealer's program.
CREATE TABLE IF NOT EXISTS internet_satislar (
  satis_no      INT          NOT NULL AUTO_INCREMENT,
  siparis_no    INT          NOT NULL,
  abone_no      INT          NOT NULL DEFAULT 0,
  tarih         VARCHAR(10)  NOT NULL DEFAULT '',
  adi           VARCHAR(255) NOT NULL DEFAULT '',
  urun          VARCHAR(50)  NOT NULL DEFAULT '',
  miktar        DOUBLE       NOT NULL DEFAULT 0,
  emanet_miktar DOUBLE       NOT NULL DEFAULT 0,
  birim_fiyati  DOUBLE       NOT NULL DEFAULT 0,
  aciklama      VARCHAR(255) NOT NULL DEFAULT '',
  kullanici_no  INT          NOT NULL DEFAULT 0,
  verildi       VARCHAR(1)   NOT NULL DEFAULT 'H',
  saati         VARCHAR(5)   NOT NULL DEFAULT '',
  birim         VARCHAR(15)  NOT NULL DEFAULT '',
  bayi_kodu     VARCHAR(50)  NOT NULL DEFAULT '',
  son_bakiye    VARCHAR(50)  NOT NULL DEFAULT '',
  kdv_tutar     DOUBLE       NOT NULL DEFAULT 0,
  teslim_eden   VARCHAR(50)  NOT NULL DEFAULT '',
  grup          VARCHAR(50)  NOT NULL DEFAULT '',
  emanet        VARCHAR(255) NOT NULL DEFAULT '',
  odeme_sekli   VARCHAR(50)  NOT NULL DEFAULT '',
  alinan        VARCHAR(50)  NOT NULL DEFAULT '',
  teslim_saati  VARCHAR(20)  NOT NULL DEFAULT '',
  PRIMARY KEY (satis_no),
  KEY ix_internet_satislar_bayi (bayi_kodu, verildi),
  KEY ix_internet_satislar_arac (bayi_kodu, kullanici_no, verildi)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
