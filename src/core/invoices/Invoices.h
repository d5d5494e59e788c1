#pragma once

// Stored invoices: `faturalar` and `faturalar_detay`.
