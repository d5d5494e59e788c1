#pragma once

// "Firma Bilgileri": the dealer's own company details in `admin`.
