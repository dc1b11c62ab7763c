#pragma once

#include "cycle/propertyrequests.h"

// The calculation state: every named value of the last Run, the fixed gas
// constants and the calculators' latest replies. SI units throughout;
// enthalpies and the heating value in kJ/kg. A Run overwrites what it computes
// and leaves everything else as an earlier Run left it.
struct CalcState {
    // Ambient and flight
    double Tn = 0, pn = 0, an = 0; // K, Pa, m/s
    double lambdap = 0;            // velocity coefficient of the flight speed
    // The main window's calculators' latest replies
    double gdPi = 0, gdTau = 0, gdQ = 0;
    double hAir = 0; // kJ/kg
    double hGas = 0; // kJ per kg of fuel
    // Common inputs
    double H = 0, Mp = 0, pik = 0, Tg = 0, Gv = 0, kpdk = 0, kpdt = 0, kpdm = 0;
    double etaks = 0, sigmaks = 0, fis = 0, deltaotb = 0;
    // Gas constants, stored by the main window's constructor
    double kAir = 0, kGas = 0, kAb = 0, kMix = 0;
    double cpAir = 0, cpGas = 0; // J/(kg K)
    double RAir = 0, RGas = 0;   // J/(kg K)
    double TStd = 0;             // K, reference temperature of the fuel heat balance
    // Inlet and compressor
    double pv = 0, sigmavh = 0, Tv = 0, Vp = 0, pk = 0, Tk = 0;
    // The inlet's recovery held off the design (ramjet's matching); 0: its model's.
    double sigmaFixed = 0;
    double Hu = 0; // kJ/kg, lower heating value of the fuel
    // Combustion chamber
    double pg = 0, gT = 0, hAirTg = 0, hAirTk = 0, hGasTStd = 0, hGasTg = 0;
    // Afterburner balance
    double gTf = 0, hAirTf = 0, hAirTt = 0, hGasTf = 0, hGasTt = 0;
    // Turbine
    double pit = 0, pt = 0, Tt = 0;
    double L0 = 0; // kg of air per kg of fuel, stoichiometric
    double alfa = 0, pf = 0;
    // Nozzle
    double pis = 0, psStat = 0, pisInv = 0, ps = 0, deltaps = 0, Cs = 0;
    double lambdasId = 0, lambdas = 0;
    // Off the design 1: converging nozzles choke at their own gas's critical
    // pressure ratio (GasModel::ownCriticalRatio); 0 at a design point.
    double nozzleOwnCritical = 0;
    // Exit over throat area of a converging-diverging nozzle of fixed areas;
    // 0: it expands fully
    double exitAreaRatio = 0;
    // Performance
    double Pud = 0, Cud = 0, P = 0, Le = 0;
    double kpde = 0, kpdp = 0, kpdo = 0, kpdter = 0;
    double pikEq = 0, Meng = 0, Mud = 0;
    // Afterburner inputs
    double Tf = 0, etaf = 0, sigmaf = 0;
    // Off the design 1: the afterburner is unlit; 0 at a design point.
    double afterburnerUnlit = 0;
    // Turbofan
    double m = 0, pvn = 0, Tvn = 0, piv = 0, kpdv = 0, kpdtk = 0, kpdtv = 0;
    double pitk = 0, ptk = 0, Ttk = 0, pitv = 0, ptv = 0, Ttv = 0;
    double p2 = 0, sigma2 = 0, kpdmtv = 0, kpdmtk = 0;
    // Internal (core) nozzle of the turbofan
    double pis1 = 0, pisInv1 = 0, lambdasId1 = 0, lambdas1 = 0, psStat1 = 0, ps1 = 0;
    double fis1 = 0, deltaps1 = 0, Cs1 = 0, Cs1eff = 0, Pud1 = 0;
    // External (bypass) nozzle of the turbofan
    double pis2 = 0, pisInv2 = 0, lambdasId2 = 0, lambdas2 = 0, psStat2 = 0, ps2 = 0;
    double fis2 = 0, deltaps2 = 0, Cs2 = 0, Cs2eff = 0, Pud2 = 0;
    // Exit over throat areas of the core and bypass nozzles, as exitAreaRatio
    double exitAreaRatio1 = 0, exitAreaRatio2 = 0;
    // Mixer of the turbofan with afterburner
    double lambda1 = 0, p1 = 0, T1 = 0, T2 = 0, Tsm = 0, psm = 0, hAirTsm = 0, hGasTsm = 0;
    double lambda2 = 0; // shown on its tab only
    // Turboprop
    double psiopt = 0, kpdtsv = 0, kpdvin = 0, kpdr = 0, pitsv = 0;
    // The free turbine's pressure ratio held off the design; 0: the best split.
    double pitsvFixed = 0;
    double Neud = 0; // kW s/kg
    double Ceud = 0; // kg/(kW h)
    double Ne = 0;   // kW
    // The gases behind the turbines, the afterburner and the mixer: the core
    // stream's air and its fuel, per kg of core air, and the fuel per kg of
    // air of the afterburner's and the mixer's gas (a station's composition).
    double coreAir = 0, coreFuel = 0, abFuelAir = 0, mixFuelAir = 0;
};
