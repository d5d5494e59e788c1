#pragma once

// "Fatura Arama"
